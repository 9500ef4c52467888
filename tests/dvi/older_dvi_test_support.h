#pragma once
// The older DVI wizard's test case: one system of ten equally frequent alleles "1".."10", a
// reference mother typed 1/2, the template "Mother" (the reference person is the missing
// person's mother) and the victims V1 1/1, V2 1/3, V3 5/6.
//
// By hand, with p = 0.1 for every allele: the reference pedigree's likelihood is that of the
// mother alone, 2p^2 = 0.02. With V as her child, the child gets allele 1 from her with
// probability 1/2 and any allele from the father with its frequency: V1 1/1 gives 0.02 x 0.05,
// LR 0.05 / 0.01 = 5; V2 1/3 gives 0.02 x 0.05, LR 0.05 / 0.02 = 2.5; V3 5/6 shares nothing, LR 0.
// All four records have the prior 1/(3+1) = 0.25, so the posteriors are 1, 5, 2.5 and 0 over
// 1 + 5 + 2.5 = 8.5: 0.117647, 0.588235, 0.294118 and 0.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/case_test_support.h"
#include "core/project/project_data.h"

namespace older_dvi_test {

// Database "Ten" with systems "S1".."Sn", each of alleles "1".."10" at 0.1.
inline std::unique_ptr<ProjectData> TenAlleleProject(int systems = 1) {
    case_test::AlleleTable alleles;
    for (int a = 1; a <= 10; ++a) alleles.push_back({std::to_string(a), 0.1});
    std::vector<std::pair<std::string, case_test::AlleleTable>> tables;
    for (int s = 1; s <= systems; ++s) tables.push_back({"S" + std::to_string(s), alleles});
    return case_test::MakeProject(tables, "Ten");
}

inline PersonRecord& AddPerson(ItemList<PersonRecord>& list, const std::string& name, int sex,
                               std::vector<std::vector<int>> typings) {
    auto person = std::make_unique<PersonRecord>(name);
    person->sex = sex;
    for (const auto& t : typings) person->dna.Append(std::make_unique<DnaObservation>(t[0], t[1], t[2]));
    return *list.Append(std::move(person))->item;
}

inline PedigreeRecord& AddTemplate(ProjectData& project, const std::string& name,
                                   std::vector<RelationRecord> relations) {
    auto pedigree = std::make_unique<PedigreeRecord>(name);
    for (const RelationRecord& r : relations) pedigree->relations.Append(std::make_unique<RelationRecord>(r));
    return *project.dvi_pedigrees.Append(std::move(pedigree))->item;
}

// The case above.
inline std::unique_ptr<ProjectData> MotherCase() {
    auto project = TenAlleleProject();
    AddPerson(project->dvi_reference_persons, "Mother", 0, {{1, 1, 2}});
    AddPerson(project->unidentified_persons, "V1", 1, {{1, 1, 1}});
    AddPerson(project->unidentified_persons, "V2", 0, {{1, 1, 3}});
    AddPerson(project->unidentified_persons, "V3", 1, {{1, 5, 6}});
    AddTemplate(*project, "Mother", {{1, -1, 0}});
    return project;
}

}  // namespace older_dvi_test
