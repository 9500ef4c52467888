// Likelihoods along the roads a case takes after it is first built: a minimum frequency under
// mutation, alleles redefined, a person removed, several systems with different models side by side,
// parameters changed between two computes. Every value is checked against the brute-force sum.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brute_force.h"
#include "engine_case.h"

namespace {

using brute::Person;
using engine_case::CaseEngine;
using engine_case::typed;
using engine_case::untyped;

// The persons of one pedigree: named persons first, then extra females, then extra males.
struct Layout {
    std::vector<Person> persons;  // named first, then extras (females before males)
    int named = 0;
};

// Puts the layout into the engine as pedigree 0 (all links pedigree links, no known relations).
void add_layout(kinship_engine& e, const Layout& l) {
    int code = -1, pos = -1;
    for (int i = 0; i < l.named; ++i) {
        engine_add_person(&e, l.persons[i].sex, -1, 0, &pos, &code);
        ASSERT_EQ(code, 0);
    }
    int females = 0, males = 0;
    for (std::size_t i = l.named; i < l.persons.size(); ++i) (l.persons[i].sex == 1 ? males : females)++;
    const int ped = e.pedigrees.pedigree_count;
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, females, males), ped);
    for (std::size_t i = 0; i < l.persons.size(); ++i)
        for (int parent : {l.persons[i].father, l.persons[i].mother})
            if (parent >= 0) {
                engine_add_pedigree_relation(&e, ped, parent, static_cast<int>(i), &code);
                ASSERT_EQ(code, 0);
            }
}

int add_system(kinship_engine& e, const std::vector<double>& p, int silent, int female_model, int male_model,
               double female_rate, double male_rate, double female_range = 0.5, double male_range = 0.4) {
    int pos = -1, code = -1;
    engine_add_system(&e, static_cast<int>(p.size()), p.data(), silent, female_model, male_model, female_rate,
                      male_rate, female_range, male_range, 0.0, static_cast<int>(p.size()), &pos, &code);
    EXPECT_EQ(code, 0);
    return pos;
}

void set_genotypes(kinship_engine& e, int system, const Layout& l) {
    int code = -1;
    for (int i = 0; i < l.named; ++i)
        if (l.persons[i].typed) {
            engine_set_genotype(&e, i, system, l.persons[i].a, l.persons[i].b, &code);
            ASSERT_EQ(code, 0);
        }
}

std::vector<double> compute(kinship_engine& e, double theta, int system = -1) {
    std::vector<double> priors(e.pedigrees.pedigree_count);
    std::vector<double> values(static_cast<std::size_t>(e.pedigrees.pedigree_count) * e.system_count, -1.0);
    int code = -1;
    engine_compute(&e, 1, system, 1.0, 1.0, 1.0, theta, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 0);
    return values;
}

// Named 0 (man) and 1 (woman) are full siblings, named 2 (woman) their paternal half-sister;
// extras 3 (mother of 0 and 1), 4 (mother of 2), 5 (father of all three).
Layout half_and_full_siblings(int a0, int b0, int a1, int b1, int a2, int b2) {
    Layout l;
    l.named = 3;
    l.persons = {typed(1, 5, 3, a0, b0), typed(0, 5, 3, a1, b1), typed(0, 5, 4, a2, b2),
                 untyped(0), untyped(0), untyped(1)};
    return l;
}

// Model 1 as the Part writes it: c from the frequency table, the allele passed weighted by the
// working frequency (raised to the minimum).
brute::Matrix proportional(const std::vector<double>& table, const std::vector<double>& working, double K) {
    double c = 0.0;
    for (double f : table) c += f * (1.0 - f);
    const double P = K / c;
    const int J = static_cast<int>(working.size());
    brute::Matrix m(J, std::vector<double>(J));
    for (int j = 0; j < J; ++j)
        for (int k = 0; k < J; ++k) m[j][k] = P * working[k] + (j == k ? 1.0 - P : 0.0);
    return m;
}

std::vector<double> raised(std::vector<double> p, double minimum) {
    for (double& f : p) f = f < minimum ? minimum : f;
    return p;
}

TEST(LikelihoodPaths, MinimumFrequencyUnderMutationRaisesTheObservedAllelesOnly) {
    // Nothing is lumped under mutation, but the minimum raises only the alleles that occur in the
    // case, as it does when they are lumped: alleles 0 and 2 are rare and observed, allele 5 is rare
    // and unobserved and keeps its table frequency. Model 1's weights and model 3's rates use the
    // working frequencies.
    const std::vector<double> table{0.004, 0.3, 0.002, 0.5, 0.192, 0.002};
    const double minimum = 0.01;
    std::vector<double> p = table;
    p[0] = p[2] = minimum;
    const Layout l = half_and_full_siblings(0, 1, 1, 3, 2, 3);
    struct Row {
        int female_model, male_model;
    };
    for (const Row& r : std::vector<Row>{{1, 1}, {2, 3}, {3, 1}, {0, 2}}) {
        for (double theta : {0.0, 0.03}) {
            CaseEngine ce;
            kinship_engine& e = ce.e;
            add_layout(e, l);
            const int s = add_system(e, table, 0, r.female_model, r.male_model, 0.004, 0.006, 0.5, 0.4);
            set_genotypes(e, s, l);
            int code = -1;
            engine_set_minimum_frequency(&e, -1, minimum, &code);
            ASSERT_EQ(code, 0);
            const std::vector<double> v = compute(e, theta);

            const int J = static_cast<int>(table.size());
            auto side = [&](int model, double K, double range) {
                switch (model) {
                    case 1: return proportional(table, p, K);
                    case 2: return brute::stepwise_model(J, K, range);
                    case 3: return brute::stationary_stepwise_model(p, K, range);
                    default: return brute::equal_model(J, K);
                }
            };
            const brute::Matrix female = side(r.female_model, 0.004, 0.5);
            const brute::Matrix male = side(r.male_model, 0.006, 0.4);
            const double expected = brute::likelihood(l.persons, p, theta, female, male, -1);
            EXPECT_NEAR(v[0], expected, 1e-10 * expected)
                << "models " << r.female_model << "/" << r.male_model << " theta " << theta;
        }
    }
}

TEST(LikelihoodPaths, AMinimumFrequencyKeepsTheLikelihoodContinuousInTheMutationRate) {
    // Full siblings A/B and A/B with extra parents against unrelated, thirty rare alleles nobody has
    // and a minimum frequency above them. A stepwise rate of 1e-9 lifts the lumping; the likelihood
    // ratio must move by no more than such a rate can move it. Raising the alleles nobody has would
    // give the parents' untransmitted alleles a total probability of 1.24 instead of 1.
    std::vector<double> table{0.2, 0.2, 0.54};
    for (int i = 0; i < 30; ++i) table.push_back(0.002);
    double ratio[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        CaseEngine ce;
        kinship_engine& e = ce.e;
        Layout sibs;
        sibs.named = 2;
        sibs.persons = {typed(1, 3, 2, 0, 1), typed(0, 3, 2, 0, 1), untyped(0), untyped(1)};
        add_layout(e, sibs);
        ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 1);
        const double rate = i == 0 ? 0.0 : 1e-9;
        const int s = add_system(e, table, 0, 2, 2, rate, rate);
        set_genotypes(e, s, sibs);
        int code = -1;
        engine_set_minimum_frequency(&e, -1, 0.01, &code);
        ASSERT_EQ(code, 0);
        const std::vector<double> v = compute(e, 0.0);
        ratio[i] = v[0] / v[1];
    }
    EXPECT_NEAR(ratio[1], ratio[0], 1e-6 * ratio[0]);
}

TEST(LikelihoodPaths, ASilentAlleleNeitherMutatesNorIsMutatedTo) {
    // Father 3/3 (the last allele of the ladder, next to the silent allele in list order), mother
    // and child 0/0. The silent allele is passed on as it is or not at all: a model that counted it
    // as one more allele (for the stepwise models, one step from 3) would let the father's 3 mutate
    // into it and the child show 0/0 as 0/s.
    const std::vector<double> p{0.3, 0.3, 0.2, 0.15, 0.05};  // last silent
    const std::vector<double> real(p.begin(), p.end() - 1);
    Layout trio;
    trio.named = 3;
    trio.persons = {typed(1, -1, -1, 3, 3), typed(0, -1, -1, 0, 0), typed(0, 0, 1, 0, 0)};
    for (int model : {0, 1, 2, 3}) {
        for (double theta : {0.0, 0.02}) {
            CaseEngine ce;
            kinship_engine& e = ce.e;
            add_layout(e, trio);
            const int s = add_system(e, p, 1, model, model, 0.002, 0.004, 0.1, 0.1);
            set_genotypes(e, s, trio);
            const std::vector<double> v = compute(e, theta);
            auto side = [&](double K) {
                switch (model) {
                    case 1: return brute::proportional_model(real, K);
                    case 2: return brute::stepwise_model(4, K, 0.1);
                    case 3: return brute::stationary_stepwise_model(real, K, 0.1);
                    default: return brute::equal_model(4, K);
                }
            };
            const double expected = brute::likelihood(trio.persons, p, theta, brute::with_silent_apart(side(0.002)),
                                                      brute::with_silent_apart(side(0.004)), 4);
            EXPECT_NEAR(v[0], expected, 1e-10 * expected) << "model " << model << " theta " << theta;
        }
    }
}

TEST(LikelihoodPaths, MinimumFrequencyWithoutMutationRaisesTheObservedAllelesOnly) {
    // Model 0 lumps the unobserved alleles: only the observed ones (and the lump as a whole) are
    // raised. Alleles 0 and 2 are rare and observed; 4 is rare and unobserved (in the lump with 1).
    const std::vector<double> table{0.004, 0.3, 0.002, 0.69, 0.004};
    const double minimum = 0.01;
    const Layout l = half_and_full_siblings(0, 3, 2, 3, 0, 0);
    std::vector<double> p = table;
    p[0] = p[2] = minimum;
    for (double theta : {0.0, 0.02}) {
        CaseEngine ce;
        kinship_engine& e = ce.e;
        add_layout(e, l);
        const int s = add_system(e, table, 0, 0, 0, 0.003, 0.005);
        set_genotypes(e, s, l);
        int code = -1;
        engine_set_minimum_frequency(&e, s, minimum, &code);
        ASSERT_EQ(code, 0);
        const std::vector<double> v = compute(e, theta);
        const double expected =
            brute::likelihood(l.persons, p, theta, brute::equal_model(5, 0.003), brute::equal_model(5, 0.005), -1);
        EXPECT_NEAR(v[0], expected, 1e-10 * expected) << theta;
    }
}

TEST(LikelihoodPaths, AMinimumFrequencyLeavesTheAllelesNobodyShowsAsTheyAreLumpedOrNot) {
    // Father A/A, child A/B, the mother an untyped extra person. Alleles A 0.88, B 0.05, C 0.04,
    // D 0.03 and a minimum of 0.1: B is raised to 0.1, C and D (0.07 together, below the minimum)
    // keep their frequencies whether they stand as one lumped allele (no mutation) or apart (a
    // stepwise rate of 1e-12). By hand: pA^2 for the father; the mother passes B with probability
    // pB times the sum of her other allele's frequencies, 0.88 + 0.1 + 0.04 + 0.03 = 1.05.
    const double expected = 0.88 * 0.88 * 0.1 * 1.05;
    Layout l;
    l.named = 2;
    l.persons = {typed(1, -1, -1, 0, 0), typed(0, 0, 2, 0, 1), untyped(0)};
    for (const double rate : {0.0, 1e-12}) {
        CaseEngine ce;
        kinship_engine& e = ce.e;
        add_layout(e, l);
        const int s = add_system(e, {0.88, 0.05, 0.04, 0.03}, 0, 2, 2, rate, rate);
        set_genotypes(e, s, l);
        int code = -1;
        engine_set_minimum_frequency(&e, -1, 0.1, &code);
        ASSERT_EQ(code, 0);
        EXPECT_NEAR(compute(e, 0.0)[0], expected, 1e-9 * expected) << "rate " << rate;
    }
}

TEST(LikelihoodPaths, ChangedAllelesAreEvaluatedInTheirNewOrder) {
    // Stepwise mutation depends on the allele order: after a change that reorders the alleles, adds
    // one and drops an unused one, the genotypes follow their alleles and the steps follow the new order.
    const Layout before = half_and_full_siblings(0, 1, 1, 2, 2, 2);
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_layout(e, before);
    const int s = add_system(e, {0.1, 0.2, 0.3, 0.4}, 0, 2, 3, 0.02, 0.03, 0.5, 0.4);
    set_genotypes(e, s, before);
    compute(e, 0.01);
    // Old alleles 0, 1, 2, 3 go to 3, 0, 1 and (dropped); new allele at position 2; the last new allele is silent.
    const std::vector<int> map{3, 0, 1, -1};
    const std::vector<double> p{0.25, 0.15, 0.05, 0.3, 0.25};
    int code = -1;
    engine_change_alleles(&e, s, 5, p.data(), map.data(), 1, 2, 3, 0.02, 0.03, 0.5, 0.4, 0.01, &code);
    ASSERT_EQ(code, 0);
    const Layout after = half_and_full_siblings(3, 0, 0, 1, 1, 1);
    for (double theta : {0.0, 0.01}) {
        const std::vector<double> v = compute(e, theta);
        const std::vector<double> real(p.begin(), p.end() - 1);
        const double expected =
            brute::likelihood(after.persons, p, theta, brute::with_silent_apart(brute::stepwise_model(4, 0.02, 0.5)),
                              brute::with_silent_apart(brute::stationary_stepwise_model(real, 0.03, 0.4)), 4);
        EXPECT_NEAR(v[0], expected, 1e-10 * expected) << theta;
    }
}

TEST(LikelihoodPaths, RemovingANamedPersonLeavesThePedigreeOfTheOthers) {
    // Remove the half-sister (named 2): her extra mother stays as a childless extra, which adds a factor 1.
    const Layout l = half_and_full_siblings(0, 1, 1, 1, 0, 2);
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_layout(e, l);
    const std::vector<double> p{0.3, 0.5, 0.2};
    const int s = add_system(e, p, 0, 1, 1, 0.01, 0.02);
    set_genotypes(e, s, l);
    compute(e, 0.02);
    int code = -1;
    engine_remove_person(&e, 2, &code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(e.pedigrees.first->total, 5);
    const std::vector<Person> rest{typed(1, 4, 2, 0, 1), typed(0, 4, 2, 1, 1), untyped(0), untyped(0), untyped(1)};
    for (double theta : {0.0, 0.02}) {
        const std::vector<double> v = compute(e, theta);
        const double expected = brute::likelihood(rest, p, theta, brute::proportional_model(p, 0.01),
                                                  brute::proportional_model(p, 0.02), -1);
        EXPECT_NEAR(v[0], expected, 1e-10 * expected) << theta;
    }
}

TEST(LikelihoodPaths, SystemsWithDifferentModelsSideBySide) {
    // Three systems in one engine: no mutation with a silent allele (lumped), a caller's matrix with
    // a silent allele, and stationary stepwise; two pedigrees; all systems at once and one at a time.
    const Layout l = half_and_full_siblings(0, 0, 0, 1, 2, 2);
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_layout(e, l);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 1);  // the three unrelated
    const std::vector<double> p0{0.3, 0.1, 0.25, 0.2, 0.15};  // last silent
    const std::vector<double> p1{0.35, 0.15, 0.3, 0.2};       // last silent
    const std::vector<double> p2{0.4, 0.35, 0.25};
    const int s0 = add_system(e, p0, 1, 0, 0, 0.0, 0.0);
    const int s1 = add_system(e, p1, 1, 4, 0, 0.01, 0.02);
    const int s2 = add_system(e, p2, 0, 3, 3, 0.01, 0.02, 0.5, 0.3);
    brute::Matrix given(4, std::vector<double>(4, 0.0));
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) given[j][k] = j == k ? 0.97 : 0.015;
    given[3][3] = 1.0;
    std::vector<const double*> rows;
    for (const auto& r : given) rows.push_back(r.data());
    ASSERT_EQ(engine_set_mutation_matrix(&e, s1, 0, rows.data()), 1);
    for (int s : {s0, s1, s2}) set_genotypes(e, s, l);

    std::vector<Person> unrelated{l.persons[0], l.persons[1], l.persons[2]};
    for (Person& q : unrelated) q.father = q.mother = -1;
    const brute::Matrix none = brute::equal_model(5, 0.0);
    for (double theta : {0.0, 0.02}) {
        const std::vector<std::vector<double>> expected{
            {brute::likelihood(l.persons, p0, theta, none, none, 4),
             brute::likelihood(l.persons, p1, theta, given, brute::with_silent_apart(brute::equal_model(3, 0.02)), 3),
             brute::likelihood(l.persons, p2, theta, brute::stationary_stepwise_model(p2, 0.01, 0.5),
                               brute::stationary_stepwise_model(p2, 0.02, 0.3), -1)},
            {brute::likelihood(unrelated, p0, theta, none, none, 4),
             brute::likelihood(unrelated, p1, theta, given, brute::with_silent_apart(brute::equal_model(3, 0.02)), 3),
             brute::likelihood(unrelated, p2, theta, brute::stationary_stepwise_model(p2, 0.01, 0.5),
                               brute::stationary_stepwise_model(p2, 0.02, 0.3), -1)}};
        const std::vector<double> all = compute(e, theta);
        for (int ped = 0; ped < 2; ++ped)
            for (int s = 0; s < 3; ++s) {
                const double x = expected[ped][s];
                EXPECT_NEAR(all[ped * 3 + s], x, 1e-10 * x) << ped << " " << s << " theta " << theta;
            }
        for (int s = 0; s < 3; ++s) {
            const std::vector<double> one = compute(e, theta, s);
            for (int ped = 0; ped < 2; ++ped) {
                const double x = expected[ped][s];
                EXPECT_NEAR(one[ped * 3 + s], x, 1e-10 * x) << "only " << s << " pedigree " << ped;
            }
        }
    }
}

TEST(LikelihoodPaths, ChangesBetweenTwoComputesArePickedUp) {
    // The same case computed, then changed through each operation that alters a likelihood without
    // touching persons or genotypes; every compute must agree with the brute force for the new state.
    const Layout l = half_and_full_siblings(0, 1, 1, 2, 2, 2);
    const std::vector<double> p{0.2, 0.3, 0.4, 0.1};
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_layout(e, l);
    const int s = add_system(e, p, 1, 4, 4, 0.01, 0.01);
    brute::Matrix a(4, std::vector<double>(4, 0.01)), b(4, std::vector<double>(4, 0.03));
    for (int j = 0; j < 4; ++j) {
        a[j][j] = 0.97;
        b[j][j] = 0.91;
    }
    auto give = [&](int side, const brute::Matrix& m) {
        std::vector<const double*> rows;
        for (const auto& r : m) rows.push_back(r.data());
        return engine_set_mutation_matrix(&e, s, side, rows.data());
    };
    ASSERT_EQ(give(0, a), 1);
    ASSERT_EQ(give(1, a), 1);
    set_genotypes(e, s, l);
    auto check = [&](const brute::Matrix& female, const brute::Matrix& male, const std::vector<double>& freq,
                     const std::string& what) {
        for (double theta : {0.0, 0.05}) {
            const double expected = brute::likelihood(l.persons, freq, theta, female, male, 3);
            EXPECT_NEAR(compute(e, theta)[0], expected, 1e-10 * expected) << what << " theta " << theta;
        }
    };
    check(a, a, p, "first");
    ASSERT_EQ(give(1, b), 1);
    check(a, b, p, "new male matrix");
    ASSERT_EQ(engine_set_mutation_parameters(&e, s, 4, 2, 0.01, 0.02, 0.5, 0.3), 1);
    check(a, brute::with_silent_apart(brute::stepwise_model(3, 0.02, 0.3)), p, "male side stepwise");
    ASSERT_EQ(engine_set_mutation_parameters(&e, s, 0, 0, 0.0, 0.0, 0.5, 0.5), 1);
    check(brute::equal_model(4, 0.0), brute::equal_model(4, 0.0), p, "no mutation");
    int code = -1;
    engine_set_minimum_frequency(&e, s, 0.25, &code);
    ASSERT_EQ(code, 0);
    // Alleles 0, 1, 2 and the silent 3 are all marked: nothing lumped, each raised.
    check(brute::equal_model(4, 0.0), brute::equal_model(4, 0.0), raised(p, 0.25), "minimum frequency");
}

TEST(LikelihoodPaths, APedigreeThatLostAKnownRelationIsNotEvaluatedAsIfItHadIt) {
    // Every pedigree holds the known relations; one whose copy of a known link was cleared by hand
    // would be evaluated with the link anyway. Refuse it rather than give another pedigree's value.
    CaseEngine ce;
    kinship_engine& e = ce.e;
    int code = -1, pos = -1;
    engine_add_person(&e, 1, -1, 0, &pos, &code);
    engine_add_person(&e, 0, -1, 0, &pos, &code);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 1);
    engine_add_relation(&e, 0, 1, nullptr, &code);
    ASSERT_EQ(code, 0);
    const std::vector<double> p{0.2, 0.8};
    const int s = add_system(e, p, 0, 0, 0, 0.0, 0.0);
    engine_set_genotype(&e, 0, s, 0, 0, &code);
    engine_set_genotype(&e, 1, s, 1, 1, &code);
    pedigree_remove_parent(pedigree_set_at(&e.pedigrees, 1), 1, 0);
    std::vector<double> priors(2), values(2, -1.0);
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 0.0, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(values[0], 0.0);  // father 0/0 and daughter 1/1 without mutation
    // Not the value of some other pedigree: a caller that does not look at the code still cannot
    // take it for a likelihood.
    EXPECT_TRUE(std::isnan(values[1]));
}

TEST(LikelihoodPaths, AFailedPassDeliversNoOtherPedigreesValues) {
    // Pedigree 0 evaluates; pedigree 1 needs a caller's matrix that was never given, so its pass
    // fails after the first system was evaluated for it. None of its entries may carry a number
    // left by pedigree 0; with one system asked for, the others stay 0.
    CaseEngine ce;
    kinship_engine& e = ce.e;
    int code = -1, pos = -1;
    engine_add_person(&e, 1, -1, 0, &pos, &code);
    engine_add_person(&e, 0, -1, 0, &pos, &code);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 1);
    engine_add_pedigree_relation(&e, 1, 0, 1, &code);
    ASSERT_EQ(code, 0);
    const std::vector<double> p{0.2, 0.8};
    const int s0 = add_system(e, p, 0, 0, 0, 0.0, 0.0);
    const int s1 = add_system(e, p, 0, 4, 4, 0.01, 0.01);
    for (int s : {s0, s1}) {
        engine_set_genotype(&e, 0, s, 0, 0, &code);
        engine_set_genotype(&e, 1, s, 0, 1, &code);
    }
    std::vector<double> priors(2), values(4, -1.0);
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 0.0, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 2);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isnan(values[i])) << i;  // the matrix is missing for both
    // Give the system a model of its own: pedigree 0 and 1 evaluate, then break pedigree 1 alone.
    ASSERT_EQ(engine_set_mutation_parameters(&e, s1, 0, 0, 0.0, 0.0, 0.5, 0.5), 1);
    pedigree_set_at(&e.pedigrees, 1)->mother[1] = 0;  // a man as mother
    engine_compute(&e, 1, -1, 1.0, 1.0, 1.0, 0.0, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 2);
    EXPECT_NEAR(values[0], 0.04 * 0.32, 1e-15);
    EXPECT_NEAR(values[1], 0.04 * 0.32, 1e-15);
    EXPECT_TRUE(std::isnan(values[2]));
    EXPECT_TRUE(std::isnan(values[3]));
    engine_compute(&e, 1, s1, 1.0, 1.0, 1.0, 0.0, -1, priors.data(), values.data(), &code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(values[2], 0.0);
    EXPECT_TRUE(std::isnan(values[3]));
}

}  // namespace
