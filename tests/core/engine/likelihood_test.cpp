// The engine's likelihoods against the brute-force sum over every ordered genotype of every person.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "brute_force.h"
#include "engine_case.h"

namespace {

using brute::Person;
using engine_case::Case;
using engine_case::SystemSetup;
using engine_case::system_for;
using engine_case::typed;
using engine_case::untyped;

struct NamedCase {
    std::string name;
    Case c;
    int alleles;
};

std::vector<NamedCase> cases() {
    std::vector<NamedCase> out;
    // Trio: alleged father 0, mother 1, child 2.
    out.push_back({"trio", {{typed(1, -1, -1, 0, 1), typed(0, -1, -1, 1, 2), typed(0, 0, 1, 0, 2)}, 3, false}, 4});
    out.push_back({"trio_known_links_father_untyped",
                   {{untyped(1), typed(0, -1, -1, 1, 1), typed(1, 0, 1, 1, 3)}, 3, true}, 4});
    out.push_back({"trio_child_untyped", {{typed(1, -1, -1, 0, 0), typed(0, -1, -1, 1, 2), untyped(0, 0, 1)}, 3, false}, 4});
    // Full siblings, both parents extra persons (mother 2, father 3).
    out.push_back({"full_siblings", {{typed(1, 3, 2, 0, 1), typed(0, 3, 2, 1, 1), untyped(0), untyped(1)}, 2, false}, 4});
    out.push_back({"full_siblings_one_typed", {{typed(1, 3, 2, 2, 2), untyped(0, 3, 2), untyped(0), untyped(1)}, 2, false}, 4});
    // Half siblings through the father 4; mothers 2 and 3.
    out.push_back({"half_siblings",
                   {{typed(1, 4, 2, 0, 2), typed(0, 4, 3, 2, 3), untyped(0), untyped(0), untyped(1)}, 2, false}, 4});
    // Cousin marriage (a loop): cousins 0 and 1, their child 2, grandmother 3 named;
    // extras: aunt B 4 and W 5 (females), grandfather 6, A 7 and H 8 (males).
    // 0 = child of A and W, 1 = child of H and B, A and B children of the grandparents.
    out.push_back({"cousin_marriage",
                   {{typed(1, 7, 5, 0, 1), typed(0, 8, 4, 1, 2), typed(1, 0, 1, 1, 1), typed(0, -1, -1, 0, 2),
                     untyped(0, 6, 3), untyped(0), untyped(1), untyped(1, 6, 3), untyped(1)},
                    4, false},
                   3});
    out.push_back({"cousin_marriage_partly_typed",
                   {{typed(1, 7, 5, 0, 1), untyped(0, 8, 4), typed(1, 0, 1, 1, 2), typed(0, -1, -1, 2, 2),
                     untyped(0, 6, 3), untyped(0), untyped(1), untyped(1, 6, 3), untyped(1)},
                    4, false},
                   3});
    // Three generations: grandfather 0, father 1, mother 2, child 3 named; grandmother 4 extra.
    out.push_back({"three_generations",
                   {{typed(1, -1, -1, 0, 1), typed(1, 0, 4, 1, 2), typed(0, -1, -1, 2, 3), typed(0, 1, 2, 1, 3), untyped(0)},
                    4, true},
                   4});
    out.push_back({"three_generations_father_untyped",
                   {{typed(1, -1, -1, 0, 1), untyped(1, 0, 4), typed(0, -1, -1, 2, 3), typed(0, 1, 2, 1, 3), untyped(0)},
                    4, true},
                   4});
    out.push_back({"three_generations_ends_typed",
                   {{typed(1, -1, -1, 0, 0), untyped(1, 0, 4), untyped(0), typed(0, 1, 2, 0, 3), untyped(0)}, 4, false},
                   4});
    // Two typed men related through a line of three untyped men (extras 2, 3, 4): nested cut sets.
    out.push_back({"line_of_untyped_ancestors",
                   {{typed(1, 2, -1, 0, 1), typed(1, 4, -1, 1, 2), untyped(1, 3, -1), untyped(1, 4, -1), untyped(1)}, 2, false},
                   3});
    return out;
}

class LikelihoodTable : public ::testing::TestWithParam<std::tuple<int, double, bool, int>> {};

TEST_P(LikelihoodTable, EngineAgreesWithBruteForce) {
    const auto [case_index, theta, silent, model] = GetParam();
    const NamedCase nc = cases()[case_index];
    const SystemSetup s = system_for(nc.alleles, silent, model);
    engine_case::CaseEngine ce;
    ASSERT_TRUE(engine_case::build(ce.e, nc.c, s)) << nc.name;

    double priors[2] = {0, 0};
    double values[2] = {-1, -1};
    int code = -1;
    engine_compute(&ce.e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors, values, &code);
    ASSERT_EQ(code, 0) << nc.name;

    brute::Matrix female, male;
    engine_case::full_matrices(s, female, male);
    const int silent_allele = silent ? nc.alleles - 1 : -1;
    const double expected_case = brute::likelihood(nc.c.persons, s.p, theta, female, male, silent_allele);
    const double expected_unrelated =
        brute::likelihood(engine_case::unrelated(nc.c), s.p, theta, female, male, silent_allele);
    EXPECT_GT(expected_case, 0.0) << nc.name;
    EXPECT_NEAR(values[1], expected_case, 1e-10 * expected_case) << nc.name;
    EXPECT_NEAR(values[0], expected_unrelated, 1e-10 * expected_unrelated) << nc.name;

    // A second pass over the same engine must give the same values.
    double again[2] = {-1, -1};
    engine_compute(&ce.e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors, again, &code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(again[1], expected_case, 1e-10 * expected_case) << nc.name;
    EXPECT_NEAR(again[0], expected_unrelated, 1e-10 * expected_unrelated) << nc.name;
}

std::string table_name(const ::testing::TestParamInfo<LikelihoodTable::ParamType>& info) {
    const auto [case_index, theta, silent, model] = info.param;
    const char* models[] = {"nomutation", "equal", "proportional", "stepwise", "stationary", "matrix"};
    return cases()[case_index].name + "_theta" + std::to_string(static_cast<int>(std::lround(theta * 100))) +
           (silent ? "_silent_" : "_") + models[model + 1];
}

INSTANTIATE_TEST_SUITE_P(Cases, LikelihoodTable,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(cases().size())),
                                            ::testing::Values(0.0, 0.01, 0.3), ::testing::Bool(),
                                            ::testing::Values(-1, 0, 1, 2, 3, 4)),
                         table_name);

}  // namespace

namespace {

// Every pedigree generated for three named persons with one extra woman and one extra man (loops,
// parents in common, extra ancestors), against the brute force; the two sides use different models.
TEST(GeneratedPedigreeLikelihoods, EveryGeneratedPedigreeAgreesWithBruteForce) {
    struct Variant {
        double theta;
        bool silent, third_typed;
    };
    // Four of the eight combinations keep the run short; each setting is on and off at least twice.
    for (const Variant& v : std::vector<Variant>{{0.0, false, true}, {0.02, true, true}, {0.0, true, false}, {0.02, false, false}}) {
        const double theta = v.theta;
        const bool silent = v.silent;
        const bool third_typed = v.third_typed;
        {
            {
                engine_case::CaseEngine ce;
                kinship_engine& e = ce.e;
                const std::vector<int> sexes{0, 1, 0};
                int pos = 0, code = 0;
                for (int s : sexes) engine_add_person(&e, s, -1, 0, &pos, &code);
                engine_generate_pedigrees(&e, 1, 1, &code);
                ASSERT_EQ(code, 0);
                ASSERT_GT(e.pedigrees.pedigree_count, 10);

                SystemSetup s;
                s.p = {0.2, 0.5, 0.3};
                s.silent = silent;
                s.female_model = 2;
                s.male_model = 1;
                s.female_rate = 0.05;
                s.male_rate = 0.1;
                s.female_range = 0.4;
                const int sys = engine_case::add_system(e, s);
                ASSERT_EQ(sys, 0);
                const std::vector<std::array<int, 2>> observed{{0, 1}, {1, 2}, {1, 1}};
                for (int i = 0; i < 3; ++i)
                    if (i < 2 || third_typed) engine_set_genotype(&e, i, sys, observed[i][0], observed[i][1], &code);

                std::vector<double> priors(e.pedigrees.pedigree_count);
                std::vector<double> values(e.pedigrees.pedigree_count);
                engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
                ASSERT_EQ(code, 0);

                brute::Matrix female, male;
                engine_case::full_matrices(s, female, male);
                int index = 0;
                for (const Pedigree* ped = e.pedigrees.first; ped != nullptr; ped = ped->next, ++index) {
                    std::vector<Person> persons;
                    for (int i = 0; i < ped->total; ++i) {
                        const bool typed_person = i < 2 || (i == 2 && third_typed);
                        persons.push_back({ped->sex[i], ped->father[i], ped->mother[i], typed_person,
                                           i < 3 ? observed[i][0] : 0, i < 3 ? observed[i][1] : 0});
                    }
                    const double expected =
                        brute::likelihood(persons, s.p, theta, female, male, silent ? 2 : -1);
                    EXPECT_NEAR(values[index], expected, 1e-10 * expected)
                        << "pedigree " << index << " theta " << theta << " silent " << silent;
                }
            }
        }
    }
}

}  // namespace
