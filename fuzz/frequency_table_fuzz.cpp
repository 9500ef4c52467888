// libFuzzer target: the frequency database table reader on arbitrary bytes, into the active
// database (registering systems in both engines) and into a new database. A table it accepts
// must export and read back to the same systems and alleles.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/project/import_options.h"
#include "import_fuzz_support.h"
#include "io/imports/frequency_table.h"
#include "io/imports/frequency_table_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A project file goes to the project file reader, which has its own target and talks to the user.
    if (ParseFrequencyTable(std::string_view(reinterpret_cast<const char*>(data), size)).is_project_file) return 0;
    const std::string path = import_fuzz::WriteInput(data, size);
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
