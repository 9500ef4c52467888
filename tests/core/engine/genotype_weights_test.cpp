// Uncertain observations (weights over a person's genotypes): the engine's one pass against a
// brute-force sum over all persons' genotypes with the weights as a factor, and against the sum of
// the passes with each genotype entered alone; the operation's refusals change nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "brute_force.h"
#include "engine_case.h"

namespace {

using brute::Person;
using engine_case::Case;
using engine_case::SystemSetup;
using engine_case::typed;
using engine_case::untyped;

// One weighted genotype of the caller (an unordered pair as entered).
struct Entry {
    int a, b;
    double w;
};

// The weight table over ordered true genotypes that a list of entries means: each entry counts for
// the pair in both orders, and an a/a also for a with the silent allele (read as an observed
// homozygote is read).
std::vector<double> ordered_weights(const std::vector<Entry>& entries, int J, int silent) {
    std::vector<double> w(static_cast<std::size_t>(J) * J, 0.0);
    for (const Entry& e : entries)
        for (int x = 0; x < J; ++x)
            for (int y = 0; y < J; ++y)
                if (brute::observed(typed(0, -1, -1, e.a, e.b), x, y, silent)) w[x * J + y] += e.w;
    return w;
}

void set_weights(kinship_engine& e, int person, int system, const std::vector<Entry>& entries, int& code) {
    std::vector<int> a, b;
    std::vector<double> w;
    for (const Entry& x : entries) {
        a.push_back(x.a);
        b.push_back(x.b);
        w.push_back(x.w);
    }
    engine_set_genotype_weights(&e, person, system, static_cast<int>(entries.size()), a.data(), b.data(), w.data(),
                                &code);
}

// Values of both pedigrees (0: known relations only, 1: the case) at system 0.
std::vector<double> compute(kinship_engine& e, double theta) {
    std::vector<double> priors(2), values(2, -1.0);
    int code = -1;
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    return values;
}

// A dropout-like observation a/a: as a/a with 1 - d^2, as a/j with d (1 - d) for every other real allele.
std::vector<Entry> homozygote_with_dropout(int a, int real_alleles, double d) {
    std::vector<Entry> out{{a, a, 1.0 - d * d}};
    for (int j = 0; j < real_alleles; ++j)
        if (j != a) out.push_back({a, j, d * (1.0 - d)});
    return out;
}

struct WeightCase {
    std::string name;
    Case c;
    int soft;  // the person with weights (a named one)
    std::vector<Entry> entries;
};

std::vector<WeightCase> weight_cases() {
    std::vector<WeightCase> out;
    // Mother 0, child 1 (weights), alleged father 2: small and mostly typed (the enumeration).
    out.push_back({"trio", {{typed(0, -1, -1, 0, 1), untyped(1, 2, 0), typed(1, -1, -1, 1, 2)}, 3, false}, 1,
                   homozygote_with_dropout(1, 3, 0.2)});
    // The weighted person is a founder whose children and grandchild are typed, with untyped
    // spouses and an untyped grandparent: several untyped persons (the elimination).
    out.push_back({"founder_with_descendants",
                   {{untyped(0), typed(1, -1, 0, 0, 2), typed(0, -1, 0, 1, 2), typed(1, 1, 4, 0, 0), untyped(0),
                     untyped(1), untyped(1)},
                    4, false},
                   0,
                   {{0, 1, 0.3}, {2, 2, 0.5}, {1, 2, 0.05}, {0, 0, 0.0}, {2, 1, 0.1}}});
    // Full siblings 0 (weights) and 1 with untyped parents 2 and 3.
    out.push_back({"siblings", {{untyped(1, 3, 2), typed(0, 3, 2, 0, 1), untyped(0), untyped(1)}, 2, false}, 0,
                   homozygote_with_dropout(0, 3, 0.35)});
    // An uncertain father 3 of two typed children by typed mother 0, his own parents 4 and 5
    // typed: summed over alone with his children (under theta as well, not being a founder).
    out.push_back({"father_of_two",
                   {{typed(0, -1, -1, 0, 1), typed(1, 3, 0, 1, 2), typed(0, 3, 0, 0, 2), untyped(1, 4, 5),
                     typed(1, -1, -1, 2, 1), typed(0, -1, -1, 2, 0)},
                    6, false},
                   3,
                   homozygote_with_dropout(2, 3, 0.3)});
    // The same father as a founder (under theta left to the general methods).
    out.push_back({"founder_father_of_two",
                   {{typed(0, -1, -1, 0, 1), typed(1, 3, 0, 1, 2), typed(0, 3, 0, 0, 2), untyped(1)}, 4, false},
                   3,
                   {{2, 2, 0.5}, {1, 2, 0.25}, {0, 0, 0.125}}});
    return out;
}

class GenotypeWeights : public ::testing::TestWithParam<std::tuple<int, double, bool, int>> {};

// The one pass equals the brute-force sum, and the sum of the passes with each genotype entered alone.
TEST_P(GenotypeWeights, EqualBruteForceAndTheSumOverGenotypesEnteredAlone) {
    const auto [index, theta, silent, model] = GetParam();
    const WeightCase wc = weight_cases()[index];
    SystemSetup s;
    s.p = silent ? std::vector<double>{0.25, 0.375, 0.25, 0.125} : std::vector<double>{0.25, 0.5, 0.25};
    s.silent = silent;
    engine_case::set_mutation(s, model);
    const int J = static_cast<int>(s.p.size());
    const int silent_allele = silent ? J - 1 : -1;
    engine_case::CaseEngine ce;
    ASSERT_TRUE(engine_case::build(ce.e, wc.c, s));
    int code = -1;
    set_weights(ce.e, wc.soft, 0, wc.entries, code);
    ASSERT_EQ(code, 0);
    const std::vector<double> one_pass = compute(ce.e, theta);

    brute::Matrix female, male;
    engine_case::full_matrices(s, female, male);
    const std::vector<double> w = ordered_weights(wc.entries, J, silent_allele);
    const double with_links = brute::likelihood_weighted(wc.c.persons, wc.soft, w, s.p, theta, female, male, silent_allele);
    const double unrelated =
        brute::likelihood_weighted(engine_case::unrelated(wc.c), wc.soft, w, s.p, theta, female, male, silent_allele);
    ASSERT_GT(with_links, 0.0);
    EXPECT_NEAR(one_pass[1], with_links, 1e-10 * with_links) << wc.name;
    EXPECT_NEAR(one_pass[0], unrelated, 1e-10 * unrelated) << wc.name;

    // Each genotype entered alone (frequencies summing to 1: a lump changes nothing).
    ASSERT_EQ(engine_weights_equal_genotype_sum(&ce.e, 0), 1);
    std::vector<double> summed(2, 0.0);
    for (const Entry& x : wc.entries) {
        engine_set_genotype(&ce.e, wc.soft, 0, x.a, x.b, &code);
        ASSERT_EQ(code, 0);
        const std::vector<double> v = compute(ce.e, theta);
        for (int p = 0; p < 2; ++p) summed[p] += x.w * v[p];
    }
    EXPECT_NEAR(one_pass[1], summed[1], 1e-12 * summed[1]) << wc.name;
    EXPECT_NEAR(one_pass[0], summed[0], 1e-12 * summed[0]) << wc.name;
}

// model -1: no mutation; 0 equal probability; 2 stepwise.
INSTANTIATE_TEST_SUITE_P(Table, GenotypeWeights,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4), ::testing::Values(0.0, 0.03),
                                            ::testing::Bool(), ::testing::Values(-1, 0, 2)));

// The operation's trio at three alleles (0.25, 0.5, 0.25): mother 0/1, child untyped, father 1/2.
bool build_trio(kinship_engine& e) {
    const Case c{{typed(0, -1, -1, 0, 1), untyped(1, 2, 0), typed(1, -1, -1, 1, 2)}, 3, false};
    SystemSetup s;
    s.p = {0.25, 0.5, 0.25};
    return engine_case::build(e, c, s);
}

// Refused calls change nothing; a genotype entered again replaces the weights, and removing it
// removes them.
TEST(GenotypeWeightsOperation, RefusalsChangeNothingAndAGenotypeReplacesTheWeights) {
    engine_case::CaseEngine ce;
    ASSERT_TRUE(build_trio(ce.e));
    int code = -1;
    set_weights(ce.e, 1, 0, {{1, 1, 0.9}, {1, 2, 0.1}}, code);
    ASSERT_EQ(code, 0);
    const std::vector<double> before = compute(ce.e, 0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        int person, system;
        std::vector<Entry> entries;
    };
    const std::vector<Bad> bad = {{3, 0, {{0, 0, 1.0}}},     {-1, 0, {{0, 0, 1.0}}},  {1, 1, {{0, 0, 1.0}}},
                                  {1, 0, {}},                {1, 0, {{0, 3, 1.0}}},   {1, 0, {{-1, 0, 1.0}}},
                                  {1, 0, {{0, 0, -0.5}}},    {1, 0, {{0, 0, nan}}},
                                  {1, 0, {{0, 0, 1.0}, {1, 1, std::numeric_limits<double>::infinity()}}}};
    for (const Bad& b : bad) {
        code = -1;
        set_weights(ce.e, b.person, b.system, b.entries, code);
        EXPECT_EQ(code, 1);
        const std::vector<double> after = compute(ce.e, 0.0);
        EXPECT_EQ(after, before);
    }
    code = -1;
    engine_set_genotype_weights(&ce.e, 1, 0, 1, nullptr, nullptr, nullptr, &code);
    EXPECT_EQ(code, 1);

    // By hand: mother 0/1 and father 1/2 give child 1/1 with 1/2 * 1/2 and child 1/2 (father's 2,
    // mother's 1) with 1/2 * 1/2, so 0.9 / 4 + 0.1 / 4 = 1/4, times the parents' own probabilities.
    const double parents = (2 * 0.25 * 0.5) * (2 * 0.5 * 0.25);
    EXPECT_NEAR(before[1], parents * 0.25, 1e-15);
    engine_set_genotype(&ce.e, 1, 0, 1, 1, &code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(compute(ce.e, 0.0)[1], parents * 0.25, 1e-15);
    set_weights(ce.e, 1, 0, {{1, 2, 2.0}}, code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(compute(ce.e, 0.0)[1], parents * 2.0 * 0.25, 1e-15);
    int removed = -1;
    engine_remove_genotype(&ce.e, ce.e.system_ids[0], ce.e.person_ids[1], &removed);
    ASSERT_EQ(removed, 0);
    EXPECT_NEAR(compute(ce.e, 0.0)[1], parents, 1e-15);
}

// Dropping an allele from the system drops the weighted genotypes that name it; the rest stay.
TEST(GenotypeWeightsOperation, ChangedAllelesKeepTheGenotypesWhoseAllelesStay) {
    engine_case::CaseEngine ce;
    ASSERT_TRUE(build_trio(ce.e));
    int code = -1;
    engine_remove_genotype(&ce.e, ce.e.system_ids[0], ce.e.person_ids[2], &code);  // father untyped
    set_weights(ce.e, 1, 0, {{0, 2, 0.5}, {1, 1, 0.25}, {1, 2, 0.125}}, code);
    ASSERT_EQ(code, 0);
    // Keep alleles 0 and 1 (frequencies 0.4 and 0.6), drop allele 2.
    const double freqs[] = {0.4, 0.6};
    const int map[] = {0, 1, -1};
    engine_change_alleles(&ce.e, 0, 2, freqs, map, 0, 0, 0, 0, 0, 0.1, 0.1, 0.0, &code);
    ASSERT_EQ(code, 0);
    // Mother 0/1 (2 * 0.4 * 0.6), child 1/1 with weight 0.25: mother passes 1 (1/2), father 1 (0.6).
    const double expected = 2 * 0.4 * 0.6 * 0.25 * 0.5 * 0.6;
    EXPECT_NEAR(compute(ce.e, 0.0)[1], expected, 1e-15);
}

// Weights equal the sum over genotypes entered alone except where a lump of a table not summing to
// 1 or a raised minimum frequency would make the single genotypes' passes differ.
TEST(GenotypeWeightsOperation, TellsWhenWeightsEqualTheSumOverGenotypes) {
    struct Row {
        std::vector<double> p;
        int model;
        double rate;
        double minimum;
        int expected;
    };
    const std::vector<Row> rows = {
        {{0.25, 0.5, 0.25}, 0, 0.0, 0.0, 1},    {{0.25, 0.5, 0.2}, 0, 0.0, 0.0, 0},
        {{0.25, 0.5, 0.2}, 0, 0.01, 0.0, 0},    {{0.25, 0.5, 0.2}, 2, 0.01, 0.0, 1},
        {{0.25, 0.5, 0.2}, 1, 0.01, 0.0, 0},    {{0.25, 0.5, 0.2}, 2, 0.0, 0.0, 0},     {{0.25, 0.5, 0.25}, 2, 0.01, 0.2, 1},
        {{0.25, 0.5, 0.25}, 2, 0.01, 0.3, 0},   {{0.25, 0.5, 0.25}, 0, 0.0, 0.3, 0},
    };
    for (const Row& r : rows) {
        engine_case::CaseEngine ce;
        int pos = -1, code = -1;
        engine_add_system(&ce.e, static_cast<int>(r.p.size()), r.p.data(), 0, r.model, r.model, r.rate, r.rate, 0.5,
                          0.5, 0.0, static_cast<int>(r.p.size()), &pos, &code);
        ASSERT_EQ(code, 0);
        engine_set_minimum_frequency(&ce.e, 0, r.minimum, &code);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(engine_weights_equal_genotype_sum(&ce.e, 0), r.expected)
            << r.model << " " << r.rate << " " << r.minimum;
    }
    EXPECT_EQ(engine_weights_equal_genotype_sum(nullptr, 0), 0);
}

}  // namespace
