// Pedigrees where everyone is typed: the closed sum against the brute force, at and above theta 0,
// with mutation and a silent allele, and the cases it must leave to the general methods.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brute_force.h"
#include "core/engine/typed_pedigree.h"
#include "engine_case.h"

namespace {

using brute::Person;
using engine_case::Case;
using engine_case::SystemSetup;
using engine_case::typed;

struct TypedCase {
    std::string name;
    Case c;
};

// Alleles 0..2 real, 3 silent where the system has one (a 3/3 is then a silent homozygote).
std::vector<TypedCase> typed_cases() {
    return {
        {"trio", {{typed(0, -1, -1, 0, 1), typed(1, 2, 0, 1, 2), typed(1, -1, -1, 2, 2)}, 3, false}},
        // Grandparents 0, 1; their children 2 and 3 with spouses 4 and 5; grandchildren 6, 7, 8.
        {"three_generations",
         {{typed(0, -1, -1, 0, 1), typed(1, -1, -1, 1, 2), typed(1, 1, 0, 1, 1), typed(0, 1, 0, 0, 2),
           typed(0, -1, -1, 2, 0), typed(1, -1, -1, 0, 0), typed(1, 2, 4, 1, 2), typed(0, 2, 4, 0, 1),
           typed(0, 5, 3, 0, 2)},
          9, false}},
        // A child with a mother only (the father's allele is a founder allele).
        {"one_parent", {{typed(0, -1, -1, 0, 2), typed(1, -1, 0, 2, 1)}, 2, false}},
    };
}

class TypedPedigree : public ::testing::TestWithParam<std::tuple<int, double, int>> {};

TEST_P(TypedPedigree, AgreesWithBruteForce) {
    const auto [index, theta, model] = GetParam();
    const TypedCase tc = typed_cases()[index];
    for (bool silent : {false, true}) {
        SystemSetup s;
        s.p = silent ? std::vector<double>{0.2, 0.3, 0.4, 0.1} : std::vector<double>{0.2, 0.5, 0.3};
        s.silent = silent;
        engine_case::set_mutation(s, model);
        Case c = tc.c;
        // With the silent allele every homozygote of a real allele may hide it: make the founders'
        // homozygotes silent homozygotes instead, which hide nothing.
        if (silent)
            for (Person& p : c.persons)
                if (p.a == p.b) p.a = p.b = 3;
        engine_case::CaseEngine ce;
        ASSERT_TRUE(engine_case::build(ce.e, c, s));
        double priors[2] = {0, 0};
        double values[2] = {-1, -1};
        int code = -1;
        engine_compute(&ce.e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors, values, &code);
        ASSERT_EQ(code, 0);
        brute::Matrix female, male;
        engine_case::full_matrices(s, female, male);
        const int silent_allele = silent ? 3 : -1;
        const double expected = brute::likelihood_nested(c.persons, s.p, theta, female, male, silent_allele);
        const double unrelated =
            brute::likelihood_nested(engine_case::unrelated(c), s.p, theta, female, male, silent_allele);
        EXPECT_NEAR(values[1], expected, 1e-12 * expected) << tc.name << " silent " << silent;
        EXPECT_NEAR(values[0], unrelated, 1e-12 * unrelated) << tc.name << " silent " << silent;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TypedPedigree,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0.0, 0.04),
                                            ::testing::Values(-1, 1, 2)));

// The closed sum answers only where it is exact; elsewhere the general methods take over.
TEST(TypedPedigree, DeclinesUncertainGenotypes) {
    const std::vector<double> freq = {0.2, 0.3, 0.4, 0.1};
    std::vector<double> identity(16, 0.0);
    for (int a = 0; a < 4; ++a) identity[a * 4 + a] = 1.0;
    allele_model model;
    model.n = 4;
    model.frequencies = freq.data();
    model.female_matrix = model.male_matrix = identity.data();
    auto person = [](int father, int mother, bool typed, int a, int b) {
        allele_person p;
        p.father = father;
        p.mother = mother;
        p.typed = typed;
        p.observed_a = a;
        p.observed_b = b;
        return p;
    };
    double value = -1.0;
    const std::vector<allele_person> trio = {person(-1, -1, true, 0, 1), person(2, 0, true, 1, 2),
                                             person(-1, -1, true, 2, 2)};
    EXPECT_TRUE(typed_pedigree_likelihood(trio, model, 0.0, value));
    EXPECT_NEAR(value, (2 * 0.2 * 0.3) * (0.4 * 0.4) * (0.5 * 1.0), 1e-15);  // child: mother's 1, father's 2
    // An untyped person, an uncertain observation, a homozygote that may hide the silent allele,
    // and one parent under theta.
    std::vector<allele_person> untyped = trio;
    untyped[2].typed = false;
    EXPECT_FALSE(typed_pedigree_likelihood(untyped, model, 0.0, value));
    // An uncertain child is summed over alone: weights 1 everywhere leave its parents' factors.
    std::vector<allele_person> weighted = trio;
    const std::vector<double> w(16, 1.0);
    weighted[1].weights = w.data();
    EXPECT_TRUE(typed_pedigree_likelihood(weighted, model, 0.0, value));
    EXPECT_NEAR(value, (2 * 0.2 * 0.3) * (0.4 * 0.4), 1e-15);
    weighted[0].weights = w.data();  // mother and child uncertain: not apart
    EXPECT_FALSE(typed_pedigree_likelihood(weighted, model, 0.0, value));
    weighted[0].weights = nullptr;
    weighted[1].weights = nullptr;
    weighted[2].weights = w.data();  // an uncertain founder under theta
    EXPECT_TRUE(typed_pedigree_likelihood(weighted, model, 0.0, value));
    EXPECT_FALSE(typed_pedigree_likelihood(weighted, model, 0.03, value));
    model.has_silent = true;
    model.silent = 3;
    EXPECT_FALSE(typed_pedigree_likelihood(trio, model, 0.0, value));
    model.has_silent = false;
    const std::vector<allele_person> one_parent = {person(-1, -1, true, 0, 2), person(-1, 0, true, 2, 1)};
    EXPECT_TRUE(typed_pedigree_likelihood(one_parent, model, 0.0, value));
    // Mother 2 * 0.2 * 0.4; child: founder allele 1 (0.3) and the mother's 2 (1/2).
    EXPECT_NEAR(value, (2 * 0.2 * 0.4) * (0.3 * 0.5), 1e-15);
    EXPECT_FALSE(typed_pedigree_likelihood(one_parent, model, 0.03, value));
    EXPECT_NEAR(value, (2 * 0.2 * 0.4) * (0.3 * 0.5), 1e-15);  // declining leaves the value alone
}

}  // namespace
