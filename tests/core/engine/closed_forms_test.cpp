// Well-known likelihoods and likelihood ratios in closed form.

#include <gtest/gtest.h>

#include <vector>

#include "engine_case.h"

namespace {

using engine_case::CaseEngine;

struct Computed {
    int code = -1;
    std::vector<double> priors;
    std::vector<double> values;
};

Computed compute(kinship_engine& e, double theta, int system = -1) {
    Computed c;
    c.priors.assign(e.pedigrees.pedigree_count, -1.0);
    c.values.assign(static_cast<std::size_t>(e.pedigrees.pedigree_count) * e.system_count, -1.0);
    engine_compute(&e, 1, system, 1.0, 1.0, 1.0, theta, -1, c.priors.data(), c.values.data(), &c.code);
    return c;
}

int add_person(kinship_engine& e, int sex) {
    int pos = -1, code = -1;
    engine_add_person(&e, sex, -1, 0, &pos, &code);
    EXPECT_EQ(code, 0);
    return pos;
}

int add_plain_system(kinship_engine& e, const std::vector<double>& p, int silent = 0) {
    int pos = -1, code = -1;
    engine_add_system(&e, static_cast<int>(p.size()), p.data(), silent, 0, 0, 0.0, 0.0, 0.5, 0.5, 0.0,
                      static_cast<int>(p.size()), &pos, &code);
    EXPECT_EQ(code, 0);
    return pos;
}

void genotype(kinship_engine& e, int person, int system, int a, int b) {
    int code = -1;
    engine_set_genotype(&e, person, system, a, b, &code);
    ASSERT_EQ(code, 0);
}

TEST(ClosedForms, PaternityTrioLikelihoodRatioIsOneOverQ) {
    // Child p/q, mother p/p, alleged father q/q: LR of paternity against an unrelated man is 1/q.
    for (double theta_zero_q : {0.05, 0.2, 0.6}) {
        CaseEngine ce;
        kinship_engine& e = ce.e;
        const int mother = add_person(e, 0), father = add_person(e, 1), child = add_person(e, 0);
        int code = -1;
        engine_add_relation(&e, mother, child, nullptr, &code);
        ASSERT_EQ(code, 0);
        ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 0);  // the man is unrelated
        ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 1);
        engine_add_pedigree_relation(&e, 1, father, child, &code);
        ASSERT_EQ(code, 0);
        const double q = theta_zero_q;
        const int s = add_plain_system(e, {0.3, q, 1.0 - 0.3 - q});
        genotype(e, mother, s, 0, 0);
        genotype(e, father, s, 1, 1);
        genotype(e, child, s, 1, 0);
        const Computed c = compute(e, 0.0);
        ASSERT_EQ(c.code, 0);
        EXPECT_NEAR(c.values[1] / c.values[0], 1.0 / q, 1e-12 / q);
    }
}

TEST(ClosedForms, TwoSiblingsBothHomozygous) {
    // Sibs q/q and q/q with untyped parents: q^2 (1 + q)^2 / 4.
    const double q = 0.12;
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int s1 = add_person(e, 1), s2 = add_person(e, 0);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 1, 1), 0);  // mother 2, father 3
    int code = -1;
    for (int child : {s1, s2})
        for (int parent : {2, 3}) {
            engine_add_pedigree_relation(&e, 0, parent, child, &code);
            ASSERT_EQ(code, 0);
        }
    const int s = add_plain_system(e, {q, 0.5, 0.5 - q});
    genotype(e, s1, s, 0, 0);
    genotype(e, s2, s, 0, 0);
    const Computed c = compute(e, 0.0);
    ASSERT_EQ(c.code, 0);
    const double expected = q * q * (1 + q) * (1 + q) / 4.0;
    EXPECT_NEAR(c.values[0], expected, 1e-14);
}

TEST(ClosedForms, LoneHomozygousFounderWithTheta) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int a = add_person(e, 1);
    ASSERT_EQ(pedigree_set_add_pedigree(&e.pedigrees, 0, 0), 0);
    const int s = add_plain_system(e, {0.3, 0.7});
    genotype(e, a, s, 0, 0);
    const Computed c = compute(e, 0.01);
    ASSERT_EQ(c.code, 0);
    EXPECT_NEAR(c.values[0], 0.0921, 5e-5);
    EXPECT_NEAR(c.values[0], 0.3 * (0.99 * 0.3 + 0.01), 1e-15);
}

TEST(ClosedForms, SingleFounders) {
    const std::vector<double> p{0.1, 0.2, 0.3, 0.4};
    struct Row {
        int a, b, silent;
        double theta, expected;
    };
    const double t = 0.05;
    const std::vector<Row> rows{
        {0, 1, 0, 0.0, 2 * 0.1 * 0.2},
        {2, 2, 0, 0.0, 0.3 * 0.3},
        {2, 2, 1, 0.0, 0.3 * 0.3 + 2 * 0.3 * 0.4},  // allele 3 silent: 2/2 may hide 2/3
        {0, 1, 0, t, 2 * (1 - t) * 0.1 * 0.2},
    };
    for (const Row& r : rows) {
        CaseEngine ce;
        kinship_engine& e = ce.e;
        add_person(e, 0);
        pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
        const int s = add_plain_system(e, p, r.silent);
        genotype(e, 0, s, r.a, r.b);
        const Computed c = compute(e, r.theta);
        ASSERT_EQ(c.code, 0);
        EXPECT_NEAR(c.values[0], r.expected, 1e-15);
    }
}

TEST(ClosedForms, UntypedFounderGivesOne) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    add_person(e, 1);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    add_plain_system(e, {0.25, 0.25, 0.5});
    for (double theta : {0.0, 0.2}) {
        const Computed c = compute(e, theta);
        ASSERT_EQ(c.code, 0);
        EXPECT_NEAR(c.values[0], 1.0, 1e-15);
    }
}

TEST(ClosedForms, TwoUnrelatedHomozygotesWithTheta) {
    const double p = 0.2, t = 0.03;
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    add_person(e, 1);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int s = add_plain_system(e, {p, 1 - p});
    genotype(e, 0, s, 0, 0);
    genotype(e, 1, s, 0, 0);
    const Computed c = compute(e, t);
    ASSERT_EQ(c.code, 0);
    const double first = p * ((1 - t) * p + t);
    const double second = ((1 - t) * p + 2 * t) * ((1 - t) * p + 3 * t) / ((1 + t) * (1 + 2 * t));
    EXPECT_NEAR(c.values[0], first * second, 1e-15);
}

TEST(ClosedForms, FatherChildWithoutMutation) {
    // Father A/A, mother untyped, child A/B, no mutation, theta 0: p[A]^2 p[B].
    CaseEngine ce;
    kinship_engine& e = ce.e;
    const int f = add_person(e, 1), m = add_person(e, 0), c = add_person(e, 1);
    int code = -1;
    engine_add_relation(&e, f, c, nullptr, &code);
    engine_add_relation(&e, m, c, nullptr, &code);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int s = add_plain_system(e, {0.3, 0.6, 0.1});
    genotype(e, f, s, 0, 0);
    genotype(e, c, s, 1, 0);
    const Computed r = compute(e, 0.0);
    ASSERT_EQ(r.code, 0);
    EXPECT_NEAR(r.values[0], 0.3 * 0.3 * 0.6, 1e-15);
}

TEST(ClosedForms, MinimumFrequencyRaisesRareAlleles) {
    CaseEngine ce;
    kinship_engine& e = ce.e;
    add_person(e, 0);
    pedigree_set_add_pedigree(&e.pedigrees, 0, 0);
    const int s = add_plain_system(e, {0.001, 0.999});
    genotype(e, 0, s, 0, 0);
    EXPECT_NEAR(compute(e, 0.0).values[0], 1e-6, 1e-20);
    int code = -1;
    engine_set_minimum_frequency(&e, -1, 0.01, &code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(compute(e, 0.0).values[0], 1e-4, 1e-18);
}

}  // namespace
