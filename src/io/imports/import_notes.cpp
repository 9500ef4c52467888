#include "io/imports/import_notes.h"

#include <algorithm>

#include "core/project/fixed_person_entries.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/text/file_place.h"

void ImportNotes::Note(const std::string& what, int line) { items_.push_back(what + AtFileLine(file_name_, line)); }

std::string ImportNotes::Text() const {
    std::string text = kImportNotesLead;
    for (const std::string& item : items_) text += "\n" + item;
    return text;
}

void ImportNotes::Tell(ImportQuestions& questions) const {
    if (!items_.empty()) questions.Tell(Text());
}

std::string FixedEntryNameNote(const std::string& sample) {
    const std::string reason = FixedEntryNameReason(sample);
    if (reason.empty()) return {};
    return QuoteForMessage(sample) + " was not imported: a member cannot be named so, as " + reason;
}

void LinesAfterEnd::Saw(int number, std::string_view text) {
    if (IsBlankLine(text)) return;
    last = number;
    if (first == 0) first = number;
}

LinesAfterEnd FindLinesAfterEnd(const std::vector<std::string>& lines, std::size_t end) {
    LinesAfterEnd unread;
    unread.empty_line = static_cast<int>(end + 1);
    for (std::size_t n = end + 1; n < lines.size(); ++n) unread.Saw(static_cast<int>(n + 1), lines[n]);
    return unread;
}

void NoteLinesAfterEnd(ImportNotes& notes, const LinesAfterEnd& unread) {
    if (unread.first < 1) return;
    const std::string which = unread.first == unread.last
                                  ? "line " + std::to_string(unread.first) + " after it was"
                                  : "lines " + std::to_string(unread.first) + " to " + std::to_string(unread.last) +
                                        " after it were";
    notes.Note("An empty line ends the import; " + which + " not imported", unread.empty_line);
}

std::string SecondTypingNote(const std::string& system, const std::string& sample, int later_line) {
    return "A second typing of " + QuoteForMessage(system) + " for " + QuoteForMessage(sample) + " follows on line " +
           std::to_string(later_line) + "; the typing of this line was replaced by it";
}

void NoteRowWithoutSampleId(ImportNotes& notes, const std::vector<std::string>& cells, int line) {
    if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return IsBlankLine(c); })) return;
    notes.Note(kRowWithoutSampleIdNote, line);
}
