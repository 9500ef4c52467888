#pragma once
// What an import read but did not understand or did not import (a misspelt keyword, a column that
// names no allele system, a cell with one allele missing, a file with nothing to import), collected
// while reading and told in one message once the import is over, each item with its file and line.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ImportQuestions;

class ImportNotes {
public:
    explicit ImportNotes(std::string file_name) : file_name_(std::move(file_name)) {}

    // One item: `what` followed by the file and line (line below 1: the whole file).
    void Note(const std::string& what, int line);
    bool Empty() const { return items_.empty(); }
    const std::vector<std::string>& Items() const { return items_; }
    // The one message listing every item; nothing when none was noted.
    void Tell(ImportQuestions& questions) const;
    // The text of that message.
    std::string Text() const;

private:
    std::string file_name_;
    std::vector<std::string> items_;
};

// The lead of that message.
inline constexpr const char* kImportNotesLead = "Not understood or not imported:";

// A table's row without a sample id (empty, or blanks only where names lose their blanks) has no
// person to go to: the import leaves it out and says so. A row of nothing but blanks holds nothing
// to leave out and is passed over without a word.
inline constexpr const char* kRowWithoutSampleIdNote = "The row has no sample id; it was not imported";
// Notes the row of `cells` at `line` as left out for want of a sample id, unless it holds nothing
// but blanks.
void NoteRowWithoutSampleId(ImportNotes& notes, const std::vector<std::string>& cells, int line);

// A sample whose name a new member of a reference family cannot take, as it is like an entry of the
// family's person lists ("Missing person"): the import leaves it out and says so with this note; empty
// when the name can be taken.
std::string FixedEntryNameNote(const std::string& sample);

// The lines after an empty line that ended the reading which hold more than blanks: the import
// leaves them out. `first` and `last` are the first and the last of them (1-based), 0 when there is
// none: a file that only ends in blank lines leaves nothing out.
struct LinesAfterEnd {
    int empty_line = 0;  // the empty line (1-based), 0 when none ended the reading
    int first = 0;
    int last = 0;
    // Counts line `number` (1-based) after the empty line, unless it holds only blanks.
    void Saw(int number, std::string_view text);
};
// Those of a file's lines, the reading having stopped at the empty line lines[end] (0-based).
LinesAfterEnd FindLinesAfterEnd(const std::vector<std::string>& lines, std::size_t end);
// Notes them at the empty line, as "lines 7 to 12"; nothing when there is none.
void NoteLinesAfterEnd(ImportNotes& notes, const LinesAfterEnd& unread);

// Of two typings of one system for one sample the later is kept; the earlier one's line is noted
// with this text, naming the line of the later.
std::string SecondTypingNote(const std::string& system, const std::string& sample, int later_line);

// Which line's typing each person keeps of each system (Key names both), as an import reads them:
// of two typings the later holds, and the earlier one's line is noted (with `notes`) as replaced.
template <class Key>
class KeptTypings {
public:
    void Keep(const Key& key, int line, const std::string& system, const std::string& sample, ImportNotes* notes) {
        const auto [at, first] = lines_.try_emplace(key, line);
        if (first) return;
        if (notes != nullptr) notes->Note(SecondTypingNote(system, sample, line), at->second);
        at->second = line;
    }
    void Clear() { lines_.clear(); }

private:
    std::map<Key, int> lines_;
};
