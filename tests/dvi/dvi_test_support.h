#pragma once
// Helpers of the DVI tests: a project with unidentified persons and reference families, and a
// brute-force likelihood of a small pedigree without mutation, summed over every genotype of its
// untyped persons, to check the search against.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// ---- Brute force ----

// A person of a brute-force pedigree: parents by index (-1 none) and a genotype (-1 -1 untyped).
struct BrutePerson {
    int father = -1, mother = -1;
    int a1 = -1, a2 = -1;  // 0-based alleles
};

// Sum over every ordered-free genotype of the untyped persons of the product of founder genotype
// probabilities and Mendelian transmissions (no mutation).
inline double BruteLikelihood(const std::vector<BrutePerson>& persons, const std::vector<double>& p) {
    const int n = static_cast<int>(p.size());
    std::vector<std::pair<int, int>> genotypes;
    for (int a = 0; a < n; ++a)
        for (int b = a; b < n; ++b) genotypes.push_back({a, b});
    std::vector<int> untyped;
    for (size_t i = 0; i < persons.size(); ++i)
        if (persons[i].a1 < 0) untyped.push_back(static_cast<int>(i));
    std::vector<std::pair<int, int>> g(persons.size());
    for (size_t i = 0; i < persons.size(); ++i) g[i] = {persons[i].a1, persons[i].a2};
    auto founder = [&](std::pair<int, int> x) { return x.first == x.second ? p[x.first] * p[x.first] : 2 * p[x.first] * p[x.second]; };
    auto passes = [](std::pair<int, int> parent, int allele) {
        return 0.5 * (parent.first == allele) + 0.5 * (parent.second == allele);
    };
    auto transmission = [&](std::pair<int, int> child, std::pair<int, int> f, std::pair<int, int> m, bool has_f, bool has_m) {
        auto from = [&](bool has, std::pair<int, int> parent, int allele) { return has ? passes(parent, allele) : p[allele]; };
        double t = from(has_f, f, child.first) * from(has_m, m, child.second);
        if (child.first != child.second) t += from(has_f, f, child.second) * from(has_m, m, child.first);
        return t;
    };
    double total = 0.0;
    std::function<void(size_t)> visit = [&](size_t k) {
        if (k == untyped.size()) {
            double product = 1.0;
            for (size_t i = 0; i < persons.size(); ++i) {
                const BrutePerson& q = persons[i];
                if (q.father < 0 && q.mother < 0)
                    product *= founder(g[i]);
                else
                    product *= transmission(g[i], q.father >= 0 ? g[q.father] : g[i], q.mother >= 0 ? g[q.mother] : g[i],
                                            q.father >= 0, q.mother >= 0);
            }
            total += product;
            return;
        }
        for (const auto& x : genotypes) {
            g[static_cast<size_t>(untyped[k])] = x;
            visit(k + 1);
        }
    };
    visit(0);
    return total;
}

}  // namespace dvi_test
