// The alleles nobody shows stand as one allele under the models where that is exact (none, equal
// probability, proportional to the frequencies); the values must equal the brute-force sum over all
// alleles, also beside a silent allele and under theta.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "brute_force.h"
#include "engine_case.h"

namespace {

using brute::Person;
using engine_case::Case;
using engine_case::SystemSetup;
using engine_case::typed;
using engine_case::untyped;

class Lumping : public ::testing::TestWithParam<std::tuple<int, int, bool, double>> {};

TEST_P(Lumping, AgreesWithBruteForceOverAllAlleles) {
    const auto [female_model, male_model, silent, theta] = GetParam();
    SystemSetup s;
    // Five real alleles (and a silent one); the case shows only alleles 1 and 3 (or the silent one).
    s.p = silent ? std::vector<double>{0.1, 0.25, 0.15, 0.2, 0.2, 0.1} : std::vector<double>{0.1, 0.3, 0.15, 0.25, 0.2};
    s.silent = silent;
    s.female_model = female_model;
    s.male_model = male_model;
    s.female_rate = 0.05;
    s.male_rate = 0.1;
    // Typed child 0 of untyped father 4 and typed mother 1; typed aunt 2 (the father's sister) of
    // untyped grandparents 3 (female) and 5 (male).
    const int third = silent ? 5 : 3;
    const Case c{{typed(1, 4, 1, 1, 3), typed(0, -1, -1, 3, 3), typed(0, 5, 3, 1, third), untyped(0), untyped(1, 5, 3),
                  untyped(1)},
                 3, false};
    engine_case::CaseEngine ce;
    ASSERT_TRUE(engine_case::build(ce.e, c, s));
    double priors[2] = {0, 0}, values[2] = {-1, -1};
    int code = -1;
    engine_compute(&ce.e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors, values, &code);
    ASSERT_EQ(code, 0);
    EXPECT_LT(ce.e.systems[0]->working_count, static_cast<int>(s.p.size()));  // lumped indeed
    brute::Matrix female, male;
    engine_case::full_matrices(s, female, male);
    const int silent_allele = silent ? 5 : -1;
    const double expected = brute::likelihood_nested(c.persons, s.p, theta, female, male, silent_allele);
    const double unrelated = brute::likelihood_nested(engine_case::unrelated(c), s.p, theta, female, male, silent_allele);
    EXPECT_NEAR(values[1], expected, 1e-12 * expected);
    EXPECT_NEAR(values[0], unrelated, 1e-12 * unrelated);
}

INSTANTIATE_TEST_SUITE_P(Models, Lumping,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0, 1), ::testing::Bool(),
                                            ::testing::Values(0.0, 0.05)));

}  // namespace
