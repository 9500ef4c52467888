// libFuzzer target: the keyword family reader on arbitrary bytes. It must never read past a
// line's end; a file it reads leaves relations that name members only, and a file it refuses
// leaves the project exactly as it was.
#include <cstddef>
#include <cstdint>

#include "import_fuzz_support.h"
#include "io/imports/reference_family_keyword.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = import_fuzz::WriteInput(data, size);
    for (int model : import_fuzz::kModels) {
        auto project = import_fuzz::MakeProject(model);
        import_fuzz::FuzzQuestions questions;
        const std::string before = import_fuzz::Fingerprint(*project);
        const int families = project->reference_families.GetCount();
        const bool read = ReadReferenceFamilyKeywordFile(*project, path, questions);
        import_fuzz::CheckProject(*project);
        import_fuzz::CheckFamilies(*project);
        if (read) import_fuzz::CheckRoundTrip(*project);
        if (!read) {
            import_fuzz::Require(import_fuzz::Fingerprint(*project) == before, "a stopped import changed the project");
        } else {
            import_fuzz::Require(project->reference_families.GetCount() == families + 1, "no family for a read file");
        }
    }
    return 0;
}
