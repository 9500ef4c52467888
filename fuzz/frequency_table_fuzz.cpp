// libFuzzer target: the frequency database table reader on arbitrary bytes, into the active
// database (registering systems in both engines) and into a new database. A table it accepts
// must export and read back to the same systems and alleles. Whether the import takes the file for
// a project file, told from its start alone, must agree with the table's reading of the whole text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "core/project/import_options.h"
#include "import_fuzz_support.h"
#include "io/imports/frequency_table.h"
#include "io/imports/frequency_table_parser.h"
#include "io/imports/project_database_import.h"
#include "io/text/text_file.h"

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
            if (result == 0) import_fuzz::CheckRoundTrip(*project);
            if (result != 0) {
                import_fuzz::Require(project->databases.GetCount() == before, "a failed import left a database");
                import_fuzz::Require(project->GetActiveSystems()->GetCount() == 4, "a failed import left a system");
            }
        }
    }
    return 0;
}
