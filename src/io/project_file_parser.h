#pragma once
// Parses the text of a project file into its content, without touching any project or engine. Everything
// the file holds is checked here (counts against what the file holds, every index and position against
// the lists it designates, frequency sums, names in the keyed sections), so that applying the content to
// a project cannot fail halfway.

#include <functional>
#include <string>
#include <string_view>

#include "io/project_file_content.h"

namespace project_file {

// The reader's conversations with the user: a Yes/No question (true = Yes) and a message that does not
// stop the reading.
struct ReaderDialogs {
    std::function<bool(const std::string&)> ask_yes_no;
    std::function<void(const std::string&)> tell;
    std::string file_name;  // names the file in messages; may be empty
};

struct ParseResult {
    int code = 1;            // 1 read; -1 not a project file or malformed; -2 an allele name occurs twice
    std::string message;     // the text to show when code is not 1
    bool is_dvi_file = false;
    // Position maps and raw file indices are resolved by the parser; nothing else is pending.
};

ParseResult ParseProjectFile(std::string_view text, const ReaderDialogs& dialogs, Content& content);

// Lookups that ignore letter case (ASCII letters; other bytes compare exactly). 1-based, -1 when none.
int IndexOfSystemByName(const Database& db, std::string_view name);
int IndexOfAlleleByName(const System& system, std::string_view name);

}  // namespace project_file
