// The likelihood by descents of the observed alleles, called directly, against the brute-force sum
// over every genotype: random small pedigrees (loops, inbreeding, persons with one parent, typed
// founders) under every mutation model, a silent allele now and then, theta 0 and above; and the
// cases it must leave to the other methods.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "brute_force.h"
#include "core/engine/allele_descent.h"
#include "engine_case.h"

namespace {

bool rows_sum_to_one(const brute::Matrix& m) {
    for (const std::vector<double>& row : m) {
        double sum = 0.0;
        for (double x : row) sum += x;
        if (std::abs(sum - 1.0) > 1e-12) return false;
    }
    return true;
}

class RandomDescents : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomDescents, AgreeWithBruteForce) {
    std::mt19937 rng(GetParam());
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int checked = 0, refused = 0;
    for (int round = 0; round < 80; ++round) {
        const int total = pick(2, 7);
        std::vector<brute::Person> persons(total);
        // Parents come earlier, so the links form no cycle; any earlier person of the right sex may
        // be a parent, which gives loops and inbreeding.
        for (int i = 0; i < total; ++i) {
            persons[i].sex = pick(0, 1);
            for (int parent_sex : {1, 0}) {
                if (pick(0, 3) == 0) continue;
                std::vector<int> candidates;
                for (int j = 0; j < i; ++j)
                    if (persons[j].sex == parent_sex) candidates.push_back(j);
                if (candidates.empty()) continue;
                (parent_sex == 1 ? persons[i].father : persons[i].mother) =
                    candidates[pick(0, static_cast<int>(candidates.size()) - 1)];
            }
        }
        const int J = total <= 5 ? pick(2, 4) : pick(2, 3);
        for (brute::Person& p : persons)
            if (pick(0, 2) > 0) {
                p.typed = true;
                p.a = pick(0, J - 1);
                p.b = pick(0, J - 1);
            }
        const bool silent = pick(0, 3) == 0;
        const int model = pick(-1, 4);
        const engine_case::SystemSetup s = engine_case::random_system(J, silent, model, pick(0, 4));
        const double theta = pick(0, 2) == 0 ? 0.0 : (pick(0, 1) ? 0.05 : 0.3);
        brute::Matrix female, male;
        engine_case::full_matrices(s, female, male);
        const engine_case::AlleleSystem system(s);
        double value = -1.0;
        const bool done = descent_likelihood(engine_case::allele_persons(persons), system.model, theta, value);
        // Alleles that reach no observation are dropped, which needs every row to sum to 1.
        if (!rows_sum_to_one(female) || !rows_sum_to_one(male)) {
            EXPECT_FALSE(done) << "round " << round;
            ++refused;
            continue;
        }
        ASSERT_TRUE(done) << "round " << round;
        const double expected = brute::likelihood(persons, s.p, theta, female, male, s.silent ? J - 1 : -1);
        EXPECT_NEAR(value, expected, 1e-10 * expected) << "round " << round << " theta " << theta;
        ++checked;
    }
    EXPECT_GE(checked, 60);
    EXPECT_EQ(checked + refused, 80);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomDescents, ::testing::Values(7u, 19u, 31u, 43u, 59u, 71u));

// An uncertain observation (weights over genotypes) is left to the elimination; so is a cost over
// the caller's limit.
TEST(AlleleDescent, LeavesUncertainObservationsAndDearCasesToTheOtherMethods) {
    const engine_case::SystemSetup s = engine_case::system_for(3, false, 2);
    const engine_case::AlleleSystem system(s);
    const allele_model& m = system.model;
    std::vector<allele_person> persons = {{-1, -1, true, 0, 1}, {-1, -1, false, 0, 0}, {0, 1, true, 1, 2}};
    EXPECT_LT(descent_cost(persons, m, 1e12), 1e12);
    EXPECT_EQ(descent_cost(persons, m, 10.0), std::numeric_limits<double>::infinity());

    const std::vector<double> weights(9, 1.0 / 9.0);
    persons[2].weights = weights.data();
    double value = -1.0;
    EXPECT_FALSE(descent_likelihood(persons, m, 0.02, value));
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(descent_cost(persons, m, 1e12), std::numeric_limits<double>::infinity());
}

}  // namespace
