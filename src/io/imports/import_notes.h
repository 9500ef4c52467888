#pragma once
// What an import read but did not understand or did not import (a misspelt keyword, a column that
// names no allele system, a cell with one allele missing, a file with nothing to import), collected
// while reading and told in one message once the import is over, each item with its file and line.

#include <string>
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
