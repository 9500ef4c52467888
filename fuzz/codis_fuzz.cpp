// libFuzzer target: both CODIS XML readers (profiles into several person lists, and reference
// families) on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "import_fuzz_support.h"
#include "io/imports/codis_profiles.h"
#include "io/imports/codis_reference_families.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = import_fuzz::WriteInput(data, size);
    for (int model : import_fuzz::kModels) {
        for (int kind : {1, 4, 8}) {
            auto project = import_fuzz::MakeProject(model);
            import_fuzz::FuzzQuestions questions;
            const std::string before = import_fuzz::Fingerprint(*project);
            const int result = ReadCodisProfiles(*project, path, questions, kind);
            // -1: a file whose text is refused (NUL bytes or control characters); kCodisRefused: no
            // CODIS export, or a broken one. Neither changes anything.
            import_fuzz::Require(result == 1 || result == -1 || result == kCodisRefused, "unexpected result");
            import_fuzz::CheckProject(*project);
            if (result == 1) import_fuzz::CheckRoundTrip(*project);
            else import_fuzz::Require(import_fuzz::Fingerprint(*project) == before, "a refused file changed the project");
        }
        auto project = import_fuzz::MakeProject(model);
        import_fuzz::FuzzQuestions questions;
        const std::string before = import_fuzz::Fingerprint(*project);
        const int result = ReadCodisReferenceFamilies(path, questions, *project);
        import_fuzz::Require(result == 1 || result == -1 || result == kCodisRefused, "unexpected result");
        import_fuzz::CheckProject(*project);
        if (result == 1) import_fuzz::CheckRoundTrip(*project);
        else import_fuzz::Require(import_fuzz::Fingerprint(*project) == before, "a refused file changed the project");
        for (const ReferenceFamily& family : project->reference_families)
            for (const PedigreeRecord& pedigree : family.pedigrees)
                for (const RelationRecord& r : pedigree.relations) {
                    const int n = family.persons.GetCount();
                    import_fuzz::Require((r.parent == -1 || (r.parent >= 1 && r.parent <= n)) &&
                                             (r.child == -1 || (r.child >= 1 && r.child <= n)),
                                         "a relation names no family member");
                }
    }
    return 0;
}
