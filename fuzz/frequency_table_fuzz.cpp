// libFuzzer target: the frequency database table reader on arbitrary bytes, into the active
// database (registering systems in both engines) and into a new database. What a table it accepts
// adds is named as the table names it, and saves and opens again as it was. Whether the import
// takes the file for a project file, told from its start alone, must agree with the table's reading
// of the whole text.
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/allele_name.h"
#include "core/project/import_options.h"
#include "import_fuzz_support.h"
#include "io/imports/frequency_table.h"
#include "io/imports/frequency_table_parser.h"
#include "io/imports/project_database_import.h"
#include "io/text/text_file.h"

namespace {

std::string Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// Every line's first field (up to its first TAB), as written and without blanks around it: a system's
// name, or an allele's name before its frequency. Lines end at a line feed, with or without the CRs
// before it, or at any CR.
std::set<std::string> FirstFields(std::string_view text) {
    std::set<std::string> fields;
    for (const char* breaks : {"\n", "\r\n"}) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find_first_of(breaks, start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            const std::string_view field = line.substr(0, line.find('\t'));
            fields.emplace(field);
            fields.insert(Trimmed(field));
            while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            fields.emplace(line.substr(0, line.find('\t')));
            start = end + 1;
        }
    }
    return fields;
}

// The systems an import added name what the table names: each system a line's first field, each
// allele a line's first field in its held form. A name taken from part of a cell, or made up from
// two, shows here.
void CheckNamesAsWritten(const std::vector<const AlleleSystem*>& added, std::string_view text) {
    const std::set<std::string> fields = FirstFields(text);
    std::set<std::string> held;
    for (const std::string& field : fields) held.insert(HeldAlleleName(field));
    for (const AlleleSystem* system : added) {
        import_fuzz::Require(fields.count(system->name) > 0, "a system name the table does not give");
        for (const AlleleRecord& allele : system->alleles)
            import_fuzz::Require(held.count(allele.name) > 0, "an allele name the table does not give");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = import_fuzz::WriteInput(data, size);
    // A project file goes to the project file reader, which has its own target and talks to the user.
    // The import tells one from the decoded text (a byte-order mark may come before the header).
    const DecodedText decoded = DecodeText(bytes, "fuzz.txt", TextCheck::kNoNul);
    if (!decoded.refused) {
        const bool whole = ParseFrequencyTable(decoded.text).is_project_file;
        std::istringstream text(decoded.text);
        import_fuzz::Require(TextStartsAsProjectFile(*text.rdbuf()) == whole, "the start tells another kind of file");
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, kProjectTextPiece})
            import_fuzz::Require(FileStartsAsProjectFile(path, piece) == whole, "the file's start read in pieces differs");
        if (whole) return 0;
    }
    for (int model : import_fuzz::kModels) {
        for (int n : {1, 0}) {
            auto project = import_fuzz::MakeProject(model);
            const int before = project->databases.GetCount();
            import_fuzz::FuzzQuestions questions;
            const int result = ImportDatabaseFile(DefaultMutationSettings{}, *project, path, n, questions);
            import_fuzz::Require(result >= -2 && result <= 1, "unexpected result");
            import_fuzz::CheckProject(*project);
            if (result == 0) {
                // The new database's systems, or those added to the active one after its four.
                std::vector<const AlleleSystem*> added;
                const FrequencyDatabase* target =
                    n == 0 ? project->databases.GetAt(project->databases.GetCount()) : project->databases.GetAt(n);
                int position = 0;
                for (const AlleleSystem& system : target->systems)
                    if (++position > (n == 0 && project->databases.GetCount() > before ? 0 : 4)) added.push_back(&system);
                CheckNamesAsWritten(added, decoded.text);
                import_fuzz::CheckRoundTrip(*project);
            }
            if (result != 0) {
                import_fuzz::Require(project->databases.GetCount() == before, "a failed import left a database");
                import_fuzz::Require(project->GetActiveSystems()->GetCount() == 4, "a failed import left a system");
            }
        }
    }
    return 0;
}
