// libFuzzer target: both CODIS XML readers (profiles into several person lists, and reference
// families) on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "import_fuzz_support.h"
#include "io/codis_profiles.h"
#include "io/codis_reference_families.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = import_fuzz::WriteInput(data, size);
    for (int model : import_fuzz::kModels) {
        for (int kind : {1, 4, 8}) {
            auto project = import_fuzz::MakeProject(model);
            import_fuzz::FuzzQuestions questions;
            import_fuzz::Require(ReadCodisProfiles(*project, path, questions, kind) == 1, "unexpected result");
            import_fuzz::CheckProject(*project);
            import_fuzz::CheckRoundTrip(*project);
        }
        auto project = import_fuzz::MakeProject(model);
        import_fuzz::FuzzQuestions questions;
        import_fuzz::Require(ReadCodisReferenceFamilies(path, questions, *project) == 1, "unexpected result");
        import_fuzz::CheckProject(*project);
        import_fuzz::CheckRoundTrip(*project);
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
