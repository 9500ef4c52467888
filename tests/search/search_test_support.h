#pragma once
// Helpers of the blind-search tests: the small case of the hand formulas and projects of random
// persons.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "case/case_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"

namespace search_test {

using case_test::AddPerson;
using case_test::AlleleTable;

// A project whose active database "Search db" holds the given systems (Equal-probability mutation
// model, rate 0 for both sexes), entered into both engines.
inline std::unique_ptr<ProjectData> MakeProject(const std::vector<std::pair<std::string, AlleleTable>>& systems) {
    return case_test::MakeProject(systems, "Search db");
}

// M1 alleles 1-4 (0.1, 0.2, 0.3, 0.4), M2 alleles 1-3 (0.2, 0.3, 0.5); P1 male 1/2, 1/1;
// P2 female 1/3, 1/1; P3 female 3/4 with M2 untyped.
inline std::unique_ptr<ProjectData> HandCase(int p1_sex = 1) {
    auto project = MakeProject({{"M1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                                {"M2", {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}}}});
    AddPerson(*project, "P1", p1_sex, {{1, 1, 2}, {2, 1, 1}});
    AddPerson(*project, "P2", 0, {{1, 1, 3}, {2, 1, 1}});
    AddPerson(*project, "P3", 0, {{1, 3, 4}});
    return project;
}

// Persons with random typings straight into a list (no engine): `markers` systems of `alleles`
// alleles each, every typing present with probability `typed`.
inline void AddRandomPersons(ProjectData& project, ItemList<PersonRecord>& list, int count, unsigned seed,
                             double typed = 0.9) {
    std::mt19937 rng(seed);
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int p = 0; p < count; ++p) {
        auto person = std::make_unique<PersonRecord>("R" + std::to_string(list.GetCount() + 1));
        person->sex = unit(rng) < 0.5 ? 1 : 0;
        int s = 0;
        for (const AlleleSystem& system : *systems) {
            ++s;
            if (unit(rng) >= typed) continue;
            std::uniform_int_distribution<int> allele(1, system.AlleleCount());
            // One draw after the other: the order of a call's arguments is the compiler's to choose.
            const int first = allele(rng);
            const int second = allele(rng);
            person->dna.Append(std::make_unique<DnaObservation>(s, first, second));
        }
        list.Append(std::move(person));
    }
}

// `markers` systems named S1.. of `alleles` alleles with random frequencies summing to 1.
inline std::unique_ptr<ProjectData> RandomProject(int markers, int alleles, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.5, 1.5);
    std::vector<std::pair<std::string, AlleleTable>> systems;
    for (int m = 0; m < markers; ++m) {
        AlleleTable table;
        double sum = 0;
        std::vector<double> w;
        for (int a = 0; a < alleles; ++a) w.push_back(unit(rng)), sum += w.back();
        for (int a = 0; a < alleles; ++a) table.push_back({std::to_string(a + 10), w[static_cast<size_t>(a)] / sum});
        systems.push_back({"S" + std::to_string(m + 1), table});
    }
    return MakeProject(systems);
}

// The case engine's likelihood of every pedigree and system: [pedigree][system].
inline std::vector<std::vector<double>> Likelihoods(ProjectData& project) {
    kinship_engine* e = project.GetEngine(0);
    const int pedigrees = e->pedigrees.pedigree_count;
    const int systems = e->system_count;
    std::vector<double> priors(static_cast<size_t>(std::max(pedigrees, 1)));
    std::vector<double> values(static_cast<size_t>(std::max(pedigrees * systems, 1)));
    int code = 1;
    engine_compute(e, 1, -1, 5.0, 0.0, 0.0, project.GetParameters()->theta, 3, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    std::vector<std::vector<double>> out(static_cast<size_t>(pedigrees));
    for (int p = 0; p < pedigrees; ++p)
        for (int s = 0; s < systems; ++s) out[static_cast<size_t>(p)].push_back(values[static_cast<size_t>(p * systems + s)]);
    return out;
}

}  // namespace search_test
