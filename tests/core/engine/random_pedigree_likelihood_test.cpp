// Random small pedigrees (loops, inbreeding, known relations, extra persons, partly typed) with
// random mutation settings, a silent allele now and then and theta 0 or above: the engine against
// the brute-force sum. The fixed tables name the shapes we thought of; these find the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine_case.h"

namespace {

brute::Matrix given_matrix(int J, double shift) {
    brute::Matrix m(J, std::vector<double>(J));
    for (int j = 0; j < J; ++j) {
        double w = 0.0;
        for (int k = 0; k < J; ++k) w += k + 1 + shift;
        for (int k = 0; k < J; ++k) m[j][k] = (j == k ? 0.8 : 0.0) + 0.2 * (k + 1 + shift) / w;
    }
    return m;
}

class RandomPedigrees : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomPedigrees, EngineAgreesWithBruteForce) {
    std::mt19937 rng(GetParam());
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        const int named = pick(1, 5);
        const int extra_females = pick(0, 2), extra_males = pick(0, 2);
        const int total = named + extra_females + extra_males;
        std::vector<int> sex(total);
        for (int i = 0; i < total; ++i) sex[i] = i < named ? pick(0, 1) : (i < named + extra_females ? 0 : 1);
        // Parents come earlier in a random order, so the pedigree has no cycle.
        std::vector<int> order(total);
        for (int i = 0; i < total; ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<int> rank(total);
        for (int i = 0; i < total; ++i) rank[order[i]] = i;
        const int J = total <= 5 ? pick(2, 4) : pick(2, 3);
        std::vector<brute::Person> persons(total);
        for (int i = 0; i < total; ++i) {
            persons[i].sex = sex[i];
            for (int parent_sex : {1, 0}) {
                if (pick(0, 2) == 0) continue;
                std::vector<int> candidates;
                for (int j = 0; j < total; ++j)
                    if (rank[j] < rank[i] && sex[j] == parent_sex) candidates.push_back(j);
                if (candidates.empty()) continue;
                const int parent = candidates[pick(0, static_cast<int>(candidates.size()) - 1)];
                (parent_sex == 1 ? persons[i].father : persons[i].mother) = parent;
            }
            if (i < named && pick(0, 2) > 0) persons[i] = {sex[i], persons[i].father, persons[i].mother, true,
                                                           pick(0, J - 1), pick(0, J - 1)};
        }
        const engine_case::Case c{persons, named, pick(0, 1) == 1};
        const bool silent_allele = pick(0, 3) == 0;
        const int model = pick(-1, 4);
        engine_case::SystemSetup s = engine_case::random_system(J, silent_allele, model, model >= 0 ? pick(0, 4) : 0);
        if (model >= 0) {
            s.female_given = given_matrix(J, 0.5);
            s.male_given = given_matrix(J, 3.0);
        }
        const double theta = pick(0, 2) == 0 ? 0.0 : (pick(0, 1) ? 0.05 : 0.3);
        engine_case::CaseEngine ce;
        ASSERT_TRUE(engine_case::build(ce.e, c, s)) << round;
        double priors[2] = {0, 0}, values[2] = {-1, -1};
        int code = -1;
        engine_compute(&ce.e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors, values, &code);
        ASSERT_EQ(code, 0) << round;
        brute::Matrix female, male;
        engine_case::full_matrices(s, female, male);
        const int silent = s.silent ? J - 1 : -1;
        // Without any genotype the system says nothing: its value is 1 whatever the model (a model whose
        // rows do not sum to 1, such as proportional mutation beside a silent allele, is then not used).
        const bool any_typed = std::any_of(c.persons.begin(), c.persons.end(), [](const brute::Person& q) { return q.typed; });
        const double with_links = any_typed ? brute::likelihood(c.persons, s.p, theta, female, male, silent) : 1.0;
        const double unrelated =
            any_typed ? brute::likelihood(engine_case::unrelated(c), s.p, theta, female, male, silent) : 1.0;
        EXPECT_NEAR(values[1], with_links, 1e-10 * with_links) << "round " << round;
        EXPECT_NEAR(values[0], unrelated, 1e-10 * unrelated) << "round " << round;
        ++checked;
    }
    EXPECT_EQ(checked, 60);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPedigrees, ::testing::Values(11u, 22u, 33u, 44u, 55u));

}  // namespace
