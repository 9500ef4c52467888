#include "core/project/pairwise_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A 0.1, B 0.2, C 0.3, D 0.4
constexpr int A = 0, B = 1, C = 2, D = 3;
const std::vector<double> kFreq = {0.1, 0.2, 0.3, 0.4};

PairMarker Marker(double theta = 0.0, double silent = 0.0) { return PairMarker{kFreq, theta, silent}; }

MutationRows Identity(int n) {
    MutationRows m(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) m[i][i] = 1.0;
    return m;
}

bool SameGenotype(int u1, int u2, int a, int b) { return (u1 == a && u2 == b) || (u1 == b && u2 == a); }

// Balding-Nichols sequential sampling: probability of drawing the alleles in this order.
double UrnProbability(const std::vector<double>& p, double t, const std::vector<int>& draws) {
    double prob = 1.0;
    for (size_t n = 0; n < draws.size(); ++n) {
        const int seen = static_cast<int>(std::count(draws.begin(), draws.begin() + n, draws[n]));
        prob *= (seen * t + (1 - t) * p[draws[n]]) / (1 + (static_cast<double>(n) - 1) * t);
    }
    return prob;
}

// P(G1 = a1/a2, G2 = b1/b2) for IBD state probabilities k by enumerating founder alleles:
// IBD 0 draws four alleles, IBD 1 three (one passed to both), IBD 2 two.
double BruteForceIbd(const std::vector<double>& p, double t, int a1, int a2, int b1, int b2, IbdCoefficients k) {
    const int n = static_cast<int>(p.size());
    double ibd0 = 0, ibd1 = 0, ibd2 = 0;
    for (int u1 = 0; u1 < n; ++u1)
        for (int u2 = 0; u2 < n; ++u2) {
            if (!SameGenotype(u1, u2, a1, a2)) continue;
            if (SameGenotype(u1, u2, b1, b2)) ibd2 += UrnProbability(p, t, {u1, u2});
            for (int v = 0; v < n; ++v) {
                // person 2 receives u1 or u2 (each 1/2) and v
                if (SameGenotype(u1, v, b1, b2)) ibd1 += 0.5 * UrnProbability(p, t, {u1, u2, v});
                if (SameGenotype(u2, v, b1, b2)) ibd1 += 0.5 * UrnProbability(p, t, {u1, u2, v});
                for (int w = 0; w < n; ++w)
                    if (SameGenotype(v, w, b1, b2)) ibd0 += UrnProbability(p, t, {u1, u2, v, w});
            }
        }
    // Unordered person-2 genotypes were counted once per matching order, which is what we want.
    return k.k0 * ibd0 + k.k1 * ibd1 + k.k2 * ibd2;
}

// Parent x/y, child c1/c2: the parent passes one allele (1/2 each), mutated by M; the child's other
// allele is drawn given the parent's two.
double BruteForceParentChild(const std::vector<double>& p, double t, const MutationRows& m, int x, int y, int c1,
                             int c2) {
    const int n = static_cast<int>(p.size());
    double total = 0;
    for (int u1 = 0; u1 < n; ++u1)
        for (int u2 = 0; u2 < n; ++u2) {
            if (!SameGenotype(u1, u2, x, y)) continue;
            for (int s = 0; s < 2; ++s) {
                const int passed = s == 0 ? u1 : u2;
                for (int w = 0; w < n; ++w)
                    for (int v = 0; v < n; ++v) {
                        if (!SameGenotype(w, v, c1, c2)) continue;
                        total += 0.5 * UrnProbability(p, t, {u1, u2, v}) * m[passed][w];
                    }
            }
        }
    return total;
}

double Unrelated(const PairMarker& m, int a1, int a2, int b1, int b2) { return IbdPair(m, a1, a2, b1, b2, kUnrelated); }

// The observation model written out row by row from its table, kept apart from the code under test:
// true genotype i/j, observed o1/o2, q1 and q2 the drop-in frequencies of o1 and o2.
double TableObservation(int o1, int o2, int i, int j, double q1, double q2, double e, double d, double c) {
    const double big_d = d * d, seen = (1 - d) * (1 - d);
    const auto in_true = [&](int o) { return o == i || o == j; };
    if (i == j) {
        if (o1 == i && o2 == i) return (1 - c) * (1 - e) * (1 - big_d);
        if (o1 == o2) return (1 - c) * e * (1 - big_d) + q1 * q1 * c * c * big_d * (1 - e);  // x/x
        if (o1 == i) return (1 - big_d) * e * (1 - c) + q2 * c * (1 - e) * (1 - big_d);    // i/x
        if (o2 == i) return (1 - big_d) * e * (1 - c) + q1 * c * (1 - e) * (1 - big_d);    // x/i
        return (1 - big_d) * e * (1 - c) + big_d * c * c * q1 * q2 * (1 - e);              // x/y
    }
    if (o1 != o2 && in_true(o1) && in_true(o2)) return (1 - c) * (1 - e) * seen;          // i/j, j/i
    if (o1 == o2 && in_true(o1)) return d * (1 - d) * (1 - e) * (1 - c) + seen * (1 - c) * e;  // i/i, j/j
    if (o1 == o2) return e * (1 - c) * seen + big_d * c * q1 * (1 - e);                    // x/x
    if (in_true(o1) || in_true(o2)) {                                                      // one of i, j and x
        const double qx = in_true(o1) ? q2 : q1;
        return e * (1 - c) * seen + d * c * qx * (1 - e);
    }
    return e * (1 - c) * seen + big_d * c * c * q1 * q2 * (1 - e);                         // x/y
}

}  // namespace

TEST(PairwiseModel, UrnHelperReadsLikeTheTextbook) {
    // p(A) then A again: pA (t + (1 - t) pA)
    EXPECT_NEAR(UrnProbability(kFreq, 0.1, {A, A}), 0.1 * (0.1 + 0.9 * 0.1), 1e-15);
}

TEST(PairwiseModel, PaternityIndexWithoutMutation) {
    const PairMarker m = Marker();
    const MutationRows id = Identity(4);
    struct Case {
        int x, y, c1, c2;
        double pi;
    };
    const Case cases[] = {{A, A, A, A, 10.0}, {A, A, A, C, 5.0}, {A, B, A, C, 2.5}, {A, B, A, B, 3.75}};
    for (const Case& c : cases)
        EXPECT_NEAR(ParentChildPair(m, id, c.x, c.y, c.c1, c.c2) / Unrelated(m, c.x, c.y, c.c1, c.c2), c.pi, 1e-12);
}

TEST(PairwiseModel, IbdRelationshipsAgainstUnrelated) {
    const PairMarker m = Marker();
    struct Case {
        IbdCoefficients k;
        int a1, a2, b1, b2;
        double lr;
    };
    const Case cases[] = {
        {kSiblings, A, A, A, A, 30.25}, {kSiblings, A, B, A, B, 8.375}, {kSiblings, A, B, C, D, 0.25},
        {kHalfSiblings, A, B, A, C, 1.75}, {kCousins, A, A, A, B, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(IbdPair(m, c.a1, c.a2, c.b1, c.b2, c.k) / Unrelated(m, c.a1, c.a2, c.b1, c.b2), c.lr, 1e-12);
    // Siblings A/A and A/A: p^2 (0.25 p^2 + 0.5 p + 0.25)
    EXPECT_NEAR(IbdPair(m, A, A, A, A, kSiblings), 0.01 * (0.25 * 0.01 + 0.05 + 0.25), 1e-15);
    // Unrelated is the product of the genotype probabilities.
    EXPECT_NEAR(Unrelated(m, A, B, C, C), 2 * 0.1 * 0.2 * 0.09, 1e-15);
}

TEST(PairwiseModel, IbdMatchesFounderEnumerationForEveryGenotypePairAndTheta) {
    const IbdCoefficients kinds[] = {kUnrelated, kSiblings, kHalfSiblings, kCousins, kDoubleCousins, kSecondCousins};
    for (double t : {0.0, 0.03, 0.2})
        for (const IbdCoefficients& k : kinds)
            for (int a1 = 0; a1 < 4; ++a1)
                for (int a2 = 0; a2 < 4; ++a2)
                    for (int b1 = 0; b1 < 4; ++b1)
                        for (int b2 = 0; b2 < 4; ++b2) {
                            const double expected = BruteForceIbd(kFreq, t, a1, a2, b1, b2, k);
                            EXPECT_NEAR(IbdPair(Marker(t), a1, a2, b1, b2, k), expected, 1e-14)
                                << "t " << t << " k0 " << k.k0 << " " << a1 << a2 << "/" << b1 << b2;
                        }
}

TEST(PairwiseModel, ParentChildMatchesTransmissionEnumeration) {
    // A mutation matrix with unequal rows, so that a wrong row or column shows.
    MutationRows mut = {{0.97, 0.01, 0.015, 0.005}, {0.02, 0.95, 0.02, 0.01}, {0.001, 0.002, 0.99, 0.007},
                        {0.03, 0.0, 0.01, 0.96}};
    for (double t : {0.0, 0.05})
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                for (int c1 = 0; c1 < 4; ++c1)
                    for (int c2 = 0; c2 < 4; ++c2)
                        EXPECT_NEAR(ParentChildPair(Marker(t), mut, x, y, c1, c2),
                                    BruteForceParentChild(kFreq, t, mut, x, y, c1, c2), 1e-15)
                            << "t " << t << " " << x << y << "->" << c1 << c2;
}

TEST(PairwiseModel, ParentChildEdgeCases) {
    // Identity matrix, t = 0, parent A/A, child A/B: p(A)^2 p(B).
    EXPECT_NEAR(ParentChildPair(Marker(), Identity(4), A, A, A, B), 0.01 * 0.2, 1e-15);
    // With theta, P3 counts the parent's two A, P4 none (both over 1 + t).
    const double t = 0.1;
    const double p3 = (0.9 * 0.1 + 2 * t) / 1.1, p4 = 0.9 * 0.2 / 1.1;
    MutationRows mut = Identity(4);
    mut[A][A] = 0.99;
    mut[A][B] = 0.01;
    EXPECT_NEAR(ParentChildPair(Marker(t), mut, A, A, A, B), 0.1 * (t + 0.9 * 0.1) * (p3 * 0.01 + p4 * 0.99), 1e-15);
    // Homozygous parent and child count a silent allele the parent may carry.
    EXPECT_NEAR(ParentChildPair(Marker(0.0, 0.05), Identity(4), A, A, C, C), 0.1 * 0.05 * 0.3, 1e-15);
}

TEST(PairwiseModel, ThetaEntersAsTheNrcMatchProbabilities) {
    // Direct match over the unrelated baseline is 1 / match probability (NRC II 4.10).
    for (double t : {0.01, 0.03}) {
        const PairMarker m = Marker(t);
        const double p = 0.1, q = 0.2;
        const double homo = (2 * t + (1 - t) * p) * (3 * t + (1 - t) * p) / ((1 + t) * (1 + 2 * t));
        const double het = 2 * (t + (1 - t) * p) * (t + (1 - t) * q) / ((1 + t) * (1 + 2 * t));
        const ObservationErrors none;
        EXPECT_NEAR(DirectMatchPair(m, none, false, A, A, A, A) / Unrelated(m, A, A, A, A), 1 / homo, 1e-9);
        EXPECT_NEAR(DirectMatchPair(m, none, false, A, B, A, B) / Unrelated(m, A, B, A, B), 1 / het, 1e-9);
        EXPECT_NEAR(DirectMatchPair(m, none, false, A, B, B, A) / Unrelated(m, A, B, B, A), 1 / het, 1e-9);
    }
}

TEST(PairwiseModel, DirectMatchWithoutErrors) {
    const PairMarker m = Marker();
    const ObservationErrors none;
    EXPECT_NEAR(DirectMatchPair(m, none, false, A, B, A, B) / Unrelated(m, A, B, A, B), 25.0, 1e-12);
    EXPECT_NEAR(DirectMatchPair(m, none, false, A, A, A, A) / Unrelated(m, A, A, A, A), 100.0, 1e-12);
    for (int a1 = 0; a1 < 4; ++a1)
        for (int a2 = 0; a2 < 4; ++a2)
            for (int b1 = 0; b1 < 4; ++b1)
                for (int b2 = 0; b2 < 4; ++b2) {
                    const double expected =
                        SameGenotype(a1, a2, b1, b2) ? (a1 == a2 ? kFreq[a1] * kFreq[a1] : 2 * kFreq[a1] * kFreq[a2]) : 0.0;
                    EXPECT_NEAR(DirectMatchClosedForm(m, none, a1, a2, b1, b2), expected, 1e-15);
                    EXPECT_NEAR(DirectMatchExactSum(m, none, a1, a2, b1, b2), expected, 1e-15);
                }
}

TEST(PairwiseModel, DirectMatchWithDropout) {
    const PairMarker m = Marker();
    ObservationErrors err;
    err.dropout = 0.1;
    // Closed form: A/A against A/B is 2 p(A) p(B) d (1 - d).
    EXPECT_NEAR(DirectMatchPair(m, err, true, A, A, A, B), 2 * 0.1 * 0.2 * 0.09, 1e-15);
    // Exact sum by hand: only the true genotypes A/A and A/B can show A/B in person 2 without
    // drop-in or typing error; A/A shows A/A as (1 - d^2), A/B shows A/A as d (1 - d) and A/B as (1 - d)^2.
    const double d = 0.1;
    const double true_aa = 0.01 * (1 - d * d) * 0.0;  // A/A cannot show a B without drop-in
    const double true_ab = 2 * 0.1 * 0.2 * (d * (1 - d)) * ((1 - d) * (1 - d));
    EXPECT_NEAR(DirectMatchPair(m, err, false, A, A, A, B), true_aa + true_ab, 1e-15);
}

TEST(PairwiseModel, ObservationModelRows) {
    ObservationErrors err{0.01, 0.1, 0.05};
    const double e = 0.01, d = 0.1, c = 0.05, q1 = 0.3, q2 = 0.4;
    EXPECT_NEAR(ObservationProbability(A, A, A, A, q1, q2, err), (1 - c) * (1 - e) * (1 - d * d), 1e-15);
    EXPECT_NEAR(ObservationProbability(A, B, A, B, q1, q2, err), (1 - c) * (1 - e) * (1 - d) * (1 - d), 1e-15);
    EXPECT_NEAR(ObservationProbability(B, A, A, B, q1, q2, err), (1 - c) * (1 - e) * (1 - d) * (1 - d), 1e-15);
    EXPECT_NEAR(ObservationProbability(A, C, A, B, q1, q2, err), e * (1 - c) * (1 - d) * (1 - d) + d * c * q2 * (1 - e),
                1e-15);
    EXPECT_NEAR(ObservationProbability(C, A, A, B, q1, q2, err), e * (1 - c) * (1 - d) * (1 - d) + d * c * q1 * (1 - e),
                1e-15);
    EXPECT_NEAR(ObservationProbability(C, D, A, A, q1, q2, err), (1 - d * d) * e * (1 - c) + d * d * c * c * q1 * q2 * (1 - e),
                1e-15);
}

TEST(PairwiseModel, MixtureFormsEnumerateContributors) {
    const PairMarker m = Marker(0.3);  // theta is not applied to mixtures
    const PairMarker plain = Marker();
    const std::vector<int> mix = {A, B, C};
    // IBD with one unknown: sum over contributor (i, k) of R(i, k) times the weight of the unknowns
    // that complete the mixture. Computed here by enumerating every ordered pair of genotypes.
    double expected = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int k = i; k < 3; ++k)
            for (int r = 0; r < 3; ++r)
                for (int t = r; t < 3; ++t) {
                    std::vector<int> seen = {mix[i], mix[k], mix[r], mix[t]};
                    bool covers = true;
                    for (int allele : mix) covers = covers && std::count(seen.begin(), seen.end(), allele) > 0;
                    if (!covers) continue;
                    const double w = r == t ? kFreq[mix[r]] * kFreq[mix[r]] : 2 * kFreq[mix[r]] * kFreq[mix[t]];
                    expected += IbdPair(plain, mix[i], mix[k], A, D, kSiblings) * w;
                }
    EXPECT_NEAR(*IbdMixturePair(m, mix, A, D, kSiblings), expected, 1e-15);

    // Direct match, no errors: the typed person is one of the contributors.
    // Mixture A/B/C, typed A/B: unknown must hold C: C/C, A/C or B/C.
    const ObservationErrors none;
    const double pa = 0.1, pb = 0.2, pc = 0.3;
    const double unknowns = pc * pc + 2 * pa * pc + 2 * pb * pc;
    EXPECT_NEAR(*DirectMatchMixturePair(plain, none, mix, A, B), 2 * pa * pb * unknowns, 1e-15);
}

TEST(PairwiseModel, LargeMixturesAreNotEvaluable) {
    std::vector<double> freq(8, 0.125);
    const PairMarker m{freq, 0.0, 0.0};
    MutationRows id(8, std::vector<double>(8, 0.0));
    for (int i = 0; i < 8; ++i) id[i][i] = 1.0;
    const std::vector<int> five = {0, 1, 2, 3, 4};
    const std::vector<int> seven = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(DirectMatchMixturePair(m, {}, five, 0, 1).has_value());
    EXPECT_TRUE(IbdMixturePair(m, five, 0, 1, kSiblings).has_value());
    EXPECT_GT(*IbdMixturePair(m, five, 0, 1, kSiblings), 0.0);
    EXPECT_TRUE(ParentChildMixturePair(m, id, five, 0, 1).has_value());
    EXPECT_FALSE(IbdMixturePair(m, seven, 0, 1, kSiblings).has_value());
    EXPECT_FALSE(ParentChildMixturePair(m, id, seven, 0, 1).has_value());
    // An allele outside the marker is not evaluable either.
    EXPECT_FALSE(IbdMixturePair(m, std::vector<int>{0, 1, 9}, 0, 1, kSiblings).has_value());
}

TEST(PairwiseModel, FiveAlleleMixtureSumsOverTwoUnknowns) {
    std::vector<double> freq = {0.1, 0.15, 0.2, 0.25, 0.3};
    const PairMarker m{freq, 0.0, 0.0};
    const std::vector<int> mix = {0, 1, 2, 3, 4};
    double expected = 0.0;
    const auto w = [&](int r, int t) { return r == t ? freq[r] * freq[r] : 2 * freq[r] * freq[t]; };
    for (int i = 0; i < 5; ++i)
        for (int k = i; k < 5; ++k)
            for (int r1 = 0; r1 < 5; ++r1)
                for (int t1 = r1; t1 < 5; ++t1)
                    for (int r2 = 0; r2 < 5; ++r2)
                        for (int t2 = r2; t2 < 5; ++t2) {
                            std::vector<bool> seen(5, false);
                            for (int v : {i, k, r1, t1, r2, t2}) seen[v] = true;
                            if (std::find(seen.begin(), seen.end(), false) != seen.end()) continue;
                            expected += IbdPair(m, i, k, 0, 4, kHalfSiblings) * w(r1, t1) * w(r2, t2);
                        }
    EXPECT_NEAR(*IbdMixturePair(m, mix, 0, 4, kHalfSiblings), expected, 1e-15);
}

TEST(PairwiseModel, DirectMatchExactSumEqualsTheSumOverEveryTrueGenotype) {
    // The sum over all n (n + 1) / 2 true genotypes, written out here.
    const std::vector<double> freq = {0.05, 0.1, 0.15, 0.2, 0.22, 0.28};
    const int n = static_cast<int>(freq.size());
    for (double t : {0.0, 0.04})
        for (const ObservationErrors& err : {ObservationErrors{0.01, 0.1, 0.05}, ObservationErrors{0.0, 0.3, 0.0},
                                             ObservationErrors{0.02, 0.0, 0.1}}) {
            const PairMarker m{freq, t, 0.0};
            for (int a1 = 0; a1 < n; ++a1)
                for (int a2 = 0; a2 < n; ++a2)
                    for (int b1 = 0; b1 < n; b1 += 2)
                        for (int b2 = 0; b2 < n; ++b2) {
                            const auto [p1, p2, p3, p4] = SampleFrequencies(m, a1, a2, b1, b2);
                            double expected = 0.0;
                            for (int i = 0; i < n; ++i)
                                for (int j = i; j < n; ++j) {
                                    const double g = i == j ? freq[i] * (t + (1 - t) * freq[i]) : 2 * freq[i] * freq[j] * (1 - t);
                                    const double e = err.typing_error, d = err.dropout, c = err.drop_in;
                                    expected += g * TableObservation(a1, a2, i, j, p1, p2, e, d, c) *
                                                TableObservation(b1, b2, i, j, p3, p4, e, d, c);
                                }
                            EXPECT_NEAR(DirectMatchExactSum(m, err, a1, a2, b1, b2), expected, 1e-15 + 1e-12 * expected);
                        }
        }
}

TEST(PairwiseModel, ObservationModelEqualsItsTableEverywhere) {
    const ObservationErrors err{0.01, 0.1, 0.05};
    for (int o1 = 0; o1 < 4; ++o1)
        for (int o2 = 0; o2 < 4; ++o2)
            for (int i = 0; i < 4; ++i)
                for (int j = i; j < 4; ++j)
                    EXPECT_NEAR(ObservationProbability(o1, o2, i, j, 0.3, 0.4, err),
                                TableObservation(o1, o2, i, j, 0.3, 0.4, 0.01, 0.1, 0.05), 1e-16)
                        << o1 << o2 << " | " << i << j;
}

TEST(PairwiseModel, DirectMatchWithTypingErrorDropoutAndDropInByHand) {
    // Person 1 A/A, person 2 A/B, theta 0: drop-in frequencies are the plain ones. The exact sum over
    // the ten true genotypes of {A, B, C, D}, each observation written out from the table.
    const double e = 0.02, d = 0.15, c = 0.05, t = 0.0;
    const ObservationErrors err{e, d, c};
    const double pa = 0.1, pb = 0.2, pc = 0.3, pd = 0.4;
    const double D2 = d * d, seen = (1 - d) * (1 - d);
    // Person 1 shows A/A; person 2 shows A/B.
    const double aa_aa = (1 - c) * (1 - e) * (1 - D2);
    const double aa_ab = (1 - D2) * e * (1 - c) + pb * c * (1 - e) * (1 - D2);              // i/i shows i/x
    const double bb_aa = (1 - c) * e * (1 - D2) + pa * pa * c * c * D2 * (1 - e);           // i/i shows x/x
    const double bb_ab = (1 - D2) * e * (1 - c) + pa * c * (1 - e) * (1 - D2);              // i/i shows x/i
    const double xx_aa = bb_aa;                                                             // C/C or D/D shows A/A
    const double xx_ab = (1 - D2) * e * (1 - c) + D2 * c * c * pa * pb * (1 - e);           // x/y
    const double ab_aa = d * (1 - d) * (1 - e) * (1 - c) + seen * (1 - c) * e;              // i/j shows i/i
    const double ab_ab = (1 - c) * (1 - e) * seen;
    const double ax_aa = ab_aa;                                                             // A/C, A/D show A/A
    const double ax_ab = e * (1 - c) * seen + d * c * pb * (1 - e);                         // one of them and B
    const double bx_aa = e * (1 - c) * seen + D2 * c * pa * (1 - e);                        // B/C, B/D show A/A
    const double bx_ab = e * (1 - c) * seen + d * c * pa * (1 - e);                         // B and A
    const double cd_aa = bx_aa;                                                             // C/D shows A/A
    const double cd_ab = e * (1 - c) * seen + D2 * c * c * pa * pb * (1 - e);
    const double expected = pa * pa * aa_aa * aa_ab + pb * pb * bb_aa * bb_ab + (pc * pc + pd * pd) * xx_aa * xx_ab +
                            2 * pa * pb * ab_aa * ab_ab + 2 * pa * (pc + pd) * ax_aa * ax_ab +
                            2 * pb * (pc + pd) * bx_aa * bx_ab + 2 * pc * pd * cd_aa * cd_ab;
    EXPECT_NEAR(DirectMatchPair(Marker(t), err, false, A, A, A, B), expected, 1e-15);
    EXPECT_GT(expected, 0.0);
}

TEST(PairwiseModel, DirectMatchDoesNotDependOnTheAlleleOrderWithinATyping) {
    // With theta the sampled frequencies follow the order of the four alleles, and drop-in reads them:
    // the typing B/A must give what A/B gives (the ascending order, which the per-marker tables use).
    for (const bool closed_form : {true, false})
        for (const ObservationErrors& err : {ObservationErrors{0.0, 0.1, 0.05}, ObservationErrors{0.01, 0.2, 0.1}}) {
            const PairMarker m = Marker(0.1);
            for (int a1 = 0; a1 < 4; ++a1)
                for (int a2 = a1; a2 < 4; ++a2)
                    for (int b1 = 0; b1 < 4; ++b1)
                        for (int b2 = b1; b2 < 4; ++b2) {
                            const double sorted = DirectMatchPair(m, err, closed_form, a1, a2, b1, b2);
                            EXPECT_EQ(DirectMatchPair(m, err, closed_form, a2, a1, b1, b2), sorted);
                            EXPECT_EQ(DirectMatchPair(m, err, closed_form, a1, a2, b2, b1), sorted);
                            EXPECT_EQ(DirectMatchPair(m, err, closed_form, a2, a1, b2, b1), sorted)
                                << closed_form << " " << a1 << a2 << " " << b1 << b2;
                        }
        }
    // By hand, closed form: person 1 A/B, person 2 A/A, theta 0.1, d 0.1, c 0.05. P1 = pA,
    // P2 = 0.9 pB, P3 = (0.9 pA + 0.1) / 1.1 (one A before), P4 = (0.9 pA + 0.2) / 1.2 (two A before):
    // 2 P1 P2 d (1 - d) + P2 P3 P4 c (1 - d^2), B dropped out or the true A/A with B dropped in.
    const double d = 0.1, c = 0.05;
    const double p1 = 0.1, p2 = 0.9 * 0.2, p3 = (0.9 * 0.1 + 0.1) / 1.1, p4 = (0.9 * 0.1 + 0.2) / 1.2;
    const double expected = 2 * p1 * p2 * d * (1 - d) + p2 * p3 * p4 * c * (1 - d * d);
    const ObservationErrors err{0.0, d, c};
    EXPECT_NEAR(DirectMatchPair(Marker(0.1), err, true, B, A, A, A), expected, 1e-15);
    EXPECT_NEAR(DirectMatchPair(Marker(0.1), err, true, A, B, A, A), expected, 1e-15);
}

TEST(PairwiseModel, MinimumFrequencyRaisesOnlyTheAllelesShown) {
    // A 0.1 raised to 0.15: every form reads 0.15 for A; alleles nobody shows keep their frequencies.
    PairMarker m = Marker();
    m.minimum = 0.15;
    const double pa = 0.15, pb = 0.2, pc = 0.3, pd = 0.4;
    EXPECT_NEAR(IbdPair(m, A, B, A, C, kUnrelated), 4 * pa * pb * pa * pc, 1e-15);
    EXPECT_NEAR(ParentChildPair(m, Identity(4), A, A, A, B), pa * pa * pb, 1e-15);
    const ObservationErrors none;
    EXPECT_NEAR(DirectMatchPair(m, none, true, A, B, A, B), 2 * pa * pb, 1e-15);
    // Exact sum with dropout, A/A against A/A: the true genotypes A/A, A/B, A/C, A/D; only A is raised.
    const double d = 0.2;
    const ObservationErrors drop{0.0, d, 0.0};
    const double expected = pa * pa * (1 - d * d) * (1 - d * d) +
                            2 * pa * (pb + pc + pd) * (d * (1 - d)) * (d * (1 - d));
    EXPECT_NEAR(DirectMatchPair(m, drop, false, A, A, A, A), expected, 1e-15);
    // The silent allele is raised as well when it is below the minimum.
    PairMarker s = Marker(0.0, 0.05);
    s.minimum = 0.08;
    EXPECT_NEAR(ParentChildPair(s, Identity(4), A, A, C, C), 0.1 * 0.08 * 0.3, 1e-15);
}

TEST(PairwiseModel, ParentChildSilentAlleleWithThetaAndMutation) {
    // Parent A/A, child C/C, theta 0.05, silent frequency 0.04: P1 P2 P3 M[A][C] + P1 s P3, with P3
    // the child's C given the parent's two A (none equal) over 1 + t.
    const double t = 0.05, s = 0.04;
    MutationRows mut = Identity(4);
    mut[A][A] = 0.99;
    mut[A][C] = 0.01;
    const double p1 = 0.1, p2 = (1 - t) * 0.1 + t, p3 = (1 - t) * 0.3 / (1 + t);
    EXPECT_NEAR(ParentChildPair(Marker(t, s), mut, A, A, C, C), p1 * p2 * p3 * 0.01 + p1 * s * p3, 1e-15);
}

TEST(PairwiseModel, ParentChildMixtureEnumeratesTheParentsGenotypes) {
    // Mixture A/B/C in the parent's place, child A/D: sum over the mixture contributor (i, k) of the
    // parent-child value (t = 0) times the weights of the one unknown that completes the mixture.
    MutationRows mut = Identity(4);
    mut[B][A] = 0.01;
    mut[B][B] = 0.99;
    const double pa = 0.1, pb = 0.2, pc = 0.3, pd = 0.4;
    // Parent-child values with child A/D, t = 0: homozygous parent u/u: p_u^2 (pA M[u][D] + pD M[u][A]);
    // heterozygous u/v: 2 p_u p_v ((M[u][D] pA + M[u][A] pD) / 2 + (M[v][D] pA + M[v][A] pD) / 2).
    const auto hom = [&](int u, double pu) { return pu * pu * (pa * mut[u][D] + pd * mut[u][A]); };
    const auto het = [&](int u, double pu, int v, double pv) {
        return 2 * pu * pv * ((mut[u][D] * pa + mut[u][A] * pd) / 2 + (mut[v][D] * pa + mut[v][A] * pd) / 2);
    };
    // Unknowns completing each contributor: A/A needs B and C: B/C. A/B needs C: C/C, A/C, B/C.
    // A/C needs B: B/B, A/B, B/C. B/B needs A, C: A/C. B/C needs A: A/A, A/B, A/C. C/C needs A, B: A/B.
    const double expected = hom(A, pa) * 2 * pb * pc + het(A, pa, B, pb) * (pc * pc + 2 * pa * pc + 2 * pb * pc) +
                            het(A, pa, C, pc) * (pb * pb + 2 * pa * pb + 2 * pb * pc) + hom(B, pb) * 2 * pa * pc +
                            het(B, pb, C, pc) * (pa * pa + 2 * pa * pb + 2 * pa * pc) + hom(C, pc) * 2 * pa * pb;
    const std::vector<int> mix = {A, B, C};
    EXPECT_NEAR(*ParentChildMixturePair(Marker(0.1), mut, mix, A, D), expected, 1e-15);
}
