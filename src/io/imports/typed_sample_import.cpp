#include "io/imports/typed_sample_import.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/project/message_name.h"
#include "io/imports/dna_import.h"
#include "io/imports/dna_import_questions.h"
#include "io/imports/dna_import_text.h"
#include "io/imports/dna_table_parser.h"
#include "io/imports/genemapper_import.h"
#include "io/imports/import_notes.h"
#include "io/imports/system_columns.h"
#include "io/text/text_file.h"
#include "io/imports/typed_sample_stage.h"

namespace {

// The next line of `text` from `at` (CR LF or LF ends it); false at the end of the text.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
    if (at >= text.size()) return false;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(at, end - at);
    // CR LF ends a line, and so does the CR CR LF of a file passed twice through a line-end conversion.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    return true;
}

// The lines after the blank line `blank_line` that ended the table, the text read up to `at`.
LinesAfterEnd LinesAfterBlank(std::string_view text, std::size_t at, int blank_line) {
    LinesAfterEnd unread;
    unread.empty_line = blank_line;
    std::string_view line;
    for (int number = blank_line + 1; NextLine(text, at, line); ++number) unread.Saw(number, line);
    return unread;
}

bool IsBlankText(const std::string& t) { return t.empty() || t == " " || t == "\t"; }

std::string Located(const std::string& file_name, int line) {
    return file_name + ", line " + std::to_string(line) + ": ";
}

void TellAppended(ImportQuestions& questions, const std::string& file_name, int appended) {
    if (appended == 0) return;
    questions.Tell(file_name + ": " + std::to_string(appended) +
                   (appended == 1 ? " sample already exists" : " samples already exist") +
                   ", new data are appended (existing data will not be replaced)");
}

}  // namespace

int ReadTypedSampleTable(std::string_view text, const std::string& file_name, ItemList<PersonRecord>& samples,
                         ItemList<AlleleSystem>& markers, ImportQuestions& questions, SingleCountLedger* ledger,
                         TypedImportProgress* progress) {
    std::size_t at = 0;
    std::string_view header;
    std::string_view first_row;
    NextLine(text, at, header);
    {
        std::size_t peek = at;
        NextLine(text, peek, first_row);
    }
    DnaTableLayout layout;
    if (!ParseDnaTableLayout(header, first_row, layout)) {
        questions.Tell(file_name + ": the first line names no marker after the sample id; nothing was imported.");
        return kTypedImportNothing;
    }
    std::vector<SystemColumn> columns;
    for (std::size_t k = 0; k < layout.column_names.size(); ++k)
        columns.push_back({layout.column_names[k], DnaTableHeaderField(layout, k), -1});
    if (const std::string refusal = RepeatedSystemColumns(columns, file_name); !refusal.empty()) {
        questions.Tell(refusal);
        return kTypedImportNothing;
    }
    // A column without a marker name cannot become a marker of the database: two such columns
    // would type one nameless marker twice.
    for (std::size_t k = 0; k < layout.column_names.size(); ++k) {
        if (static_cast<int>(k) == layout.gender_column || !IsBlankText(layout.column_names[k])) continue;
        questions.Tell(file_name + ", line 1: column " + std::to_string(DnaTableHeaderField(layout, k)) +
                       " names no marker. The file is malformed; nothing was imported.");
        return kTypedImportNothing;
    }
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;

    TypedSampleStage stage(samples, markers);
    stage.SetFileName(file_name);
    std::vector<int> column_marker;  // 0 for the gender column
    for (std::size_t k = 0; k < layout.column_names.size(); ++k)
        column_marker.push_back(static_cast<int>(k) == layout.gender_column ? 0 : stage.MarkerFor(layout.column_names[k]));

    ImportNotes notes(file_name);
    int line_number = 1;
    int rows = 0;
    std::string_view line;
    while (NextLine(text, at, line)) {
        ++line_number;
        if (IsBlankLine(line)) {  // a blank line ends the table
            NoteLinesAfterEnd(notes, LinesAfterBlank(text, at, line_number));
            break;
        }
        ++rows;
        const std::vector<std::string> fields = SplitTabFields(line);
        const std::string& name = fields[0];
        if (name.empty()) notes.Note("The row has no sample id; its alleles were counted, but it adds no sample", line_number);
        const int sample = stage.SampleFor(name, true);
        const bool append = stage.IsAppend(sample);
        for (std::size_t k = 0; k < column_marker.size(); ++k) {
            if (IsUnreadableDnaTableCell(fields, layout.mode, k)) {
                questions.Tell(UnreadableCellMessage(file_name, line_number, DnaTableHeaderField(layout, k),
                                                     layout.column_names[k], name, FieldAt(fields, 1 + k)) +
                               " Nothing of the file was imported.");
                return kTypedImportBadCell;
            }
            const DnaTableCell cell = DnaTableCellAt(fields, layout.mode, k);
            if (IsBlankText(cell.first) || IsBlankText(cell.second)) continue;
            if (IsNoAlleleText(cell.first) && IsNoAlleleText(cell.second)) continue;
            const int marker = column_marker[k];
            if (marker == 0) {
                if (append) continue;  // an existing sample keeps its sex
                const std::string& a = cell.first;
                const std::string& b = cell.second;
                if ((a == "X" && b == "Y") || (a == "Y" && b == "X")) {
                    stage.SetSex(sample, 1);
                } else if (a == "X" || b == "X") {
                    stage.SetSex(sample, 0);
                } else {
                    const auto [a_shown, b_shown] = QuotedMessageNames(a, b);
                    questions.Tell(Located(file_name, line_number) + "the gender cell of " + QuoteForMessage(name) +
                                   " holds " + a_shown + " and " + b_shown +
                                   ", expected X and X or X and Y. Nothing of the file was imported.");
                    return kTypedImportBadGender;
                }
                continue;
            }
            if (append && stage.HasTyping(sample, marker)) continue;
            stage.AddTyping(sample, marker, cell.first, cell.second, line_number);
        }
        if (progress != nullptr && !progress->Row(line_number, lines)) return kTypedImportCancelled;
    }

    if (rows == 0) {
        questions.Tell(file_name + ", line 1: no sample follows this first line; nothing was imported.");
        return kTypedImportNothing;
    }
    if (!stage.FitsPackedForm()) {
        questions.Tell(file_name + " holds more markers, or more alleles of one marker, than a database sample can hold (" +
                       std::to_string(PackedTypings::kMaxValue) + "). Nothing of the file was imported.");
        return kTypedImportNothing;
    }
    TellAppended(questions, file_name, stage.AppendedSamples());
    if (!stage.Commit(ledger)) return kTypedImportNothing;
    if (!stage.NameChanges().Empty()) questions.Tell(stage.NameChanges().Message());
    notes.Tell(questions);
    return kTypedImportRead;
}

int ImportDatabaseSamples(ProjectData& project, const std::string& path, ItemList<PersonRecord>& samples,
                          ItemList<AlleleSystem>& markers, ImportQuestions& questions, SingleCountLedger* ledger,
                          TypedImportProgress* progress) {
    const std::string file_name = std::filesystem::path(path).filename().string();
    const TextFile file = ReadTextFile(path, TextCheck::kNames);
    if (file.status != TextFileStatus::kRead) {
        questions.Tell(file.status == TextFileStatus::kRefused ? file.refusal
                                                                : file_name + " could not be read; nothing was imported.");
        return kTypedImportNothing;
    }
    // The Genemapper reader reads the file again and tells what its text needs told.
    const std::string& text = file.text;
    std::size_t at = 0;
    std::string_view first;
    NextLine(text, at, first);
    if (CountHeaderFields(std::string(first)) == 4 && questions.AskYesNo("Is the file exported from Genemapper?"))
        return ReadGenemapperTypedSamples(project, path, samples, markers, questions, ledger, progress);
    if (!file.notice.empty()) questions.Tell(file.notice);
    return ReadTypedSampleTable(text, file_name, samples, markers, questions, ledger, progress);
}
