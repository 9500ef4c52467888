#pragma once
// Helpers of the DVI tests: a project with unidentified persons and reference families. The
// search is checked against the engine tests' brute-force likelihood (core/engine/brute_force.h).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/case_test_support.h"
#include "core/project/project_data.h"

namespace dvi_test {

using case_test::AlleleTable;

// n alleles "1".."n", each 1/n.
inline AlleleTable Equifrequent(int n) {
    AlleleTable table;
    for (int a = 1; a <= n; ++a) table.push_back({std::to_string(a), 1.0 / n});
    return table;
}

// systems: {name, table}; theta 0, mutation rate 0.
inline std::unique_ptr<ProjectData> MakeDviProject(const std::vector<std::pair<std::string, AlleleTable>>& systems) {
    return case_test::MakeProject(systems, "DVI db");
}

// typings: {system, allele 1, allele 2}
inline PersonRecord& AddUnidentified(ProjectData& project, const std::string& name, int sex,
                                     const std::vector<std::vector<int>>& typings) {
    auto person = std::make_unique<PersonRecord>(name, sex, false, 1, -1, -1);
    for (const auto& t : typings) person->dna.Append(std::make_unique<DnaObservation>(t[0], t[1], t[2]));
    PersonRecord& ref = *person;
    project.unidentified_persons.Append(std::move(person));
    return ref;
}

struct Member {
    std::string name;
    int sex;
    std::vector<std::vector<int>> typings;
};
struct Relation {
    int parent, child, direct = 0;
};

// A family with the given members; the reference pedigree gets `reference`, and one template
// pedigree per entry of `templates` ({name, relations}).
inline ReferenceFamily& AddFamily(ProjectData& project, const std::string& name, const std::vector<Member>& members,
                                  const std::vector<Relation>& reference,
                                  const std::vector<std::pair<std::string, std::vector<Relation>>>& templates) {
    auto family = std::make_unique<ReferenceFamily>(name);
    for (const Member& m : members) {
        auto person = std::make_unique<PersonRecord>(m.name, m.sex, false, 1, -1, -1);
        for (const auto& t : m.typings) person->dna.Append(std::make_unique<DnaObservation>(t[0], t[1], t[2]));
        family->persons.Append(std::move(person));
    }
    for (const Relation& r : reference)
        family->pedigrees.GetAt(1)->relations.Append(std::make_unique<RelationRecord>(RelationRecord{r.parent, r.child, r.direct}));
    for (const auto& [pedigree_name, relations] : templates) {
        auto pedigree = std::make_unique<PedigreeRecord>(pedigree_name);
        for (const Relation& r : relations)
            pedigree->relations.Append(std::make_unique<RelationRecord>(RelationRecord{r.parent, r.child, r.direct}));
        family->pedigrees.Append(std::move(pedigree));
    }
    ReferenceFamily& ref = *family;
    project.reference_families.Append(std::move(family));
    return ref;
}

// 10 equifrequent alleles, theta 0, no mutation; V1 1/1, V2 1/3, V3 5/6; F1: mother 1/2 with the
// missing person her child; F2: father 1/2 and mother 3/4, the missing person their child.
inline std::unique_ptr<ProjectData> ExampleProject() {
    auto project = MakeDviProject({{"S1", Equifrequent(10)}});
    AddUnidentified(*project, "V1", 1, {{1, 1, 1}});
    AddUnidentified(*project, "V2", 1, {{1, 1, 3}});
    AddUnidentified(*project, "V3", 1, {{1, 5, 6}});
    AddFamily(*project, "F1", {{"Mother", 0, {{1, 1, 2}}}}, {{1, -1}}, {{"Child", {{1, -1}}}});
    AddFamily(*project, "F2", {{"Father", 1, {{1, 1, 2}}}, {"Mother", 0, {{1, 3, 4}}}}, {{1, -1}, {2, -1}},
              {{"Child", {{1, -1}, {2, -1}}}});
    return project;
}

}  // namespace dvi_test
