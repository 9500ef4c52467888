// A long deterministic sequence of random operations, many of them invalid: the engine must keep
// its tables in step, restore its person list after every compute, and still agree with the brute
// force for every case it holds along the way.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine_case.h"

namespace {

class EngineRandomOperations : public ::testing::TestWithParam<unsigned> {};

TEST_P(EngineRandomOperations, TablesStayConsistentAndValuesAgreeWithBruteForce) {
    std::mt19937 rng(GetParam());
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    engine_case::CaseEngine ce;
    kinship_engine& e = ce.e;
    int code = 0, pos = 0;
    int checked = 0;
    // Every value of a compute over all systems, against the brute force for that pedigree and system.
    auto check = [&](const std::vector<double>& values, double theta) {
        for (int s = 0; s < e.system_count; ++s) {
            const system_node& sys = *e.systems[s];
            if (sys.genotypes.empty()) continue;  // its value is 1 whatever the model
            engine_case::SystemSetup setup;
            setup.p = sys.frequencies;
            setup.silent = sys.has_silent;  // always the last allele
            setup.female_model = sys.mutation.female_model;
            setup.male_model = sys.mutation.male_model;
            setup.female_rate = sys.mutation.female_rate;
            setup.male_rate = sys.mutation.male_rate;
            setup.female_range = sys.mutation.female_range;
            setup.male_range = sys.mutation.male_range;
            brute::Matrix female, male;
            engine_case::full_matrices(setup, female, male);
            int index = 0;
            for (const Pedigree* ped = e.pedigrees.first; ped != nullptr; ped = ped->next, ++index) {
                std::vector<brute::Person> persons;
                for (int i = 0; i < ped->total; ++i) {
                    brute::Person p{ped->sex[i], ped->father[i], ped->mother[i], false, 0, 0};
                    for (const genotype_node& g : sys.genotypes)
                        if (i < ped->named && g.person->id == e.person_ids[i]) p = {p.sex, p.father, p.mother, true, g.allele1, g.allele2};
                    persons.push_back(p);
                }
                const double expected =
                    brute::likelihood(persons, setup.p, theta, female, male, sys.has_silent ? sys.silent_position : -1);
                EXPECT_NEAR(values[index * e.system_count + s], expected, 1e-10 * expected) << index << " " << s;
                ++checked;
            }
        }
    };
    for (int step = 0; step < 2000; ++step) {
        switch (pick(0, 11)) {
            case 0:
            case 1:
                if (e.person_count < 4) engine_add_person(&e, pick(-1, 2), pick(0, 1) ? -1 : pick(1940, 2010), pick(0, 1), &pos, &code);
                break;
            case 2:
                engine_remove_person(&e, pick(-1, e.person_count), &code);
                break;
            case 3: {
                std::vector<int> refusal(e.pedigrees.pedigree_count + 1, -1);
                engine_add_relation(&e, pick(-1, e.person_count), pick(-1, e.person_count), refusal.data(), &code);
                break;
            }
            case 4:
                engine_remove_relation(&e, pick(0, e.person_count), pick(0, e.person_count), &code);
                break;
            case 5:
                if (e.pedigrees.pedigree_count < 4) pedigree_set_add_pedigree(&e.pedigrees, pick(0, 1), 0);
                break;
            case 6:
                engine_add_pedigree_relation(&e, pick(-1, e.pedigrees.pedigree_count), pick(-1, e.person_count + 2),
                                             pick(-1, e.person_count + 2), &code);
                break;
            case 7: {
                if (e.system_count >= 3) {
                    engine_remove_system(&e, pick(-1, e.system_count), &code);
                    break;
                }
                const int n = pick(1, 3);
                std::vector<double> f(n, 1.0 / n);
                const int model = pick(0, 3);
                engine_add_system(&e, n, f.data(), pick(0, 1), model, pick(0, 3), pick(0, 1) * 0.01, 0.02, 0.5, 0.5,
                                  0.0, n, &pos, &code);
                break;
            }
            case 8:
                if (e.system_count > 0) {
                    const int s = pick(0, e.system_count - 1);
                    engine_set_genotype(&e, pick(-1, e.person_count), s, pick(-1, e.allele_counts[s]),
                                        pick(0, e.allele_counts[s] - 1), &code);
                }
                break;
            case 9:
                if (e.system_count > 0 && e.person_count > 0)
                    engine_remove_genotype(&e, e.system_ids[pick(0, e.system_count - 1)],
                                           e.person_ids[pick(0, e.person_count - 1)], &code);
                break;
            case 10:
                if (e.system_count > 0) {
                    const int s = pick(0, e.system_count - 1);
                    const int old_count = e.allele_counts[s];
                    const int n = pick(1, 3);
                    std::vector<int> map(old_count);
                    for (int& m : map) m = pick(-1, n - 1);
                    std::vector<double> f(n, 1.0 / n);
                    engine_change_alleles(&e, s, n, f.data(), map.data(), pick(0, 1), 0, 0, 0.01, 0.0, 0.5, 0.5, 0.0, &code);
                }
                break;
            default: {
                std::vector<double> priors(e.pedigrees.pedigree_count + 1);
                std::vector<double> values(static_cast<std::size_t>(e.pedigrees.pedigree_count + 1) * (e.system_count + 1));
                const int system = pick(-1, e.system_count - 1);
                const double theta = pick(0, 1) * 0.02;
                engine_compute(&e, 1, system, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
                EXPECT_GE(code, 0);
                EXPECT_LE(code, 2);
                // A failed pass (here: a pedigree without any person) delivers no number for its pedigree.
                for (double v : values) EXPECT_TRUE(v >= 0.0 || (code == 2 && std::isnan(v)));
                if (code == 0 && system == -1) check(values, theta);
                break;
            }
        }
        ASSERT_EQ(static_cast<int>(e.persons.size()), e.person_count) << step;
        ASSERT_EQ(e.pedigrees.named_count, e.person_count);
        ASSERT_EQ(static_cast<int>(e.person_ids.size()), e.person_count);
        ASSERT_EQ(static_cast<int>(e.systems.size()), e.system_count);
        for (int s = 0; s < e.system_count; ++s) {
            ASSERT_EQ(e.systems[s]->allele_count(), e.allele_counts[s]);
            for (const genotype_node& g : e.systems[s]->genotypes) {
                ASSERT_LT(g.allele1, e.allele_counts[s]);
                ASSERT_LT(g.allele2, e.allele_counts[s]);
            }
        }
        ASSERT_EQ(e.structure, nullptr);
    }

    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineRandomOperations, ::testing::Values(12345u, 1u, 2u, 3u, 4u, 5u, 6u, 7u));

}  // namespace
