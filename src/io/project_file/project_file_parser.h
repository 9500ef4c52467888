#pragma once
// Parses the text of a project file into its content, without touching any project or engine. Everything
// the file holds is checked here (counts against what the file holds, every index and position against
// the lists it designates, frequency sums, names in the keyed sections), so that applying the content to
// a project cannot fail halfway.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_dialogs.h"

namespace project_file {

struct ParseResult {
    int code = 1;            // 1 read; -1 not a project file or malformed; -2 an allele name occurs twice
    std::string message;     // the text to show when code is not 1
    bool is_dvi_file = false;
    int line = 0;            // the line reading stopped on
    // Position maps and raw file indices are resolved by the parser; nothing else is pending.
};

// How the notice on DVI templates that no search can build begins. Such a template is kept as the
// file holds it, so that one bad template (older builds' editors allowed them) does not close every
// family of the project; the search passes it by, weighing nothing, until the template editor mends it.
inline constexpr char kUnbuildableTemplatesNotice[] =
    "These templates cannot be built as pedigrees. They are kept as they were read; the search passes them "
    "by, and searches the other templates of their families, until they are mended in the template editor:";

ParseResult ParseProjectFile(std::string_view text, const ReaderDialogs& dialogs, Content& content);
// The same, reading the text from `in` in pieces of `piece` characters (0: the reader's usual size),
// so that the text is never held whole. size_hint: the text's size when known (0 when not), which only
// sizes the arrays of a large familial-search database at once.
ParseResult ParseProjectFile(std::istream& in, const ReaderDialogs& dialogs, Content& content,
                             std::size_t size_hint = 0, std::size_t piece = 0);

// Lookups that ignore letter case (ASCII letters; other bytes compare exactly). 1-based, -1 when none.
int IndexOfSystemByName(const Database& db, std::string_view name);
int IndexOfAlleleByName(const System& system, std::string_view name);

}  // namespace project_file
