// libFuzzer target: both reference-family table readers (without and with the relation column)
// on arbitrary bytes, into a project that already holds a family with a member and a template. It must never read past a
// line's end; relations name members only, and a stopped import leaves the project as it was.
#include <cstddef>
#include <cstdint>

#include "import_fuzz_support.h"
#include "io/imports/reference_family_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = import_fuzz::WriteInput(data, size);
    for (int model : import_fuzz::kModels) {
        for (bool relations : {false, true}) {
            auto project = import_fuzz::MakeProject(model);
            // The family F already holds a typed member and a template, which rows may extend.
            ReferenceFamily& family = *project->reference_families.GetAt(1);
            family.persons.Append(std::make_unique<PersonRecord>("M1", 0, false, 1, 0, -1));
            family.persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(1, 1, 2));
            auto pedigree = std::make_unique<PedigreeRecord>("Missing person");
            pedigree->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
            family.pedigrees.Append(std::move(pedigree));
            family.pedigrees.GetAt(1)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
            import_fuzz::FuzzQuestions questions;
            const std::string before = import_fuzz::Fingerprint(*project);
            const bool read = relations ? ReadReferenceFamilyRelationTable(*project, path, questions)
                                        : ReadReferenceFamilyTable(*project, path, questions);
            import_fuzz::CheckProject(*project);
            import_fuzz::CheckFamilies(*project);
        if (read) import_fuzz::CheckRoundTrip(*project);
            if (!read)
                import_fuzz::Require(import_fuzz::Fingerprint(*project) == before, "a stopped import changed the project");
        }
    }
    return 0;
}
