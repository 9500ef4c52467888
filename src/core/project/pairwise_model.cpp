#include "core/project/pairwise_model.h"

#include <algorithm>
#include <utility>

namespace {

// Theta as the formulas use it: a value of 0 or below means plain frequencies.
double EffectiveTheta(const PairMarker& m) { return m.theta > 0.0 ? m.theta : 0.0; }

// Frequency of one allele in a mixture, and the genotype weight of two mixture positions.
double MixtureGenotypeWeight(const std::vector<double>& q, int i, int k) {
    return i == k ? q[i] * q[i] : 2.0 * q[i] * q[k];
}

// Mixture positions as bit masks: a set of genotypes covers the mixture when their masks
// together hold every position.
struct MixtureCover {
    int m = 0;
    unsigned full = 0;
    std::vector<double> q;  // plain frequency per position

    static unsigned Mask(int i, int k) { return (1u << i) | (1u << k); }
};

bool MakeCover(const PairMarker& marker, std::span<const int> mixture, MixtureCover& cover) {
    cover.m = static_cast<int>(mixture.size());
    cover.full = (1u << cover.m) - 1u;
    cover.q.clear();
    for (int allele : mixture) {
        if (!marker.Holds(allele)) return false;
        cover.q.push_back(marker.Shown(allele));
    }
    return true;
}

// W(i, k): the summed weights of the unknown contributors that, with the genotype of mask `known`,
// cover the mixture: one unknown up to 4 alleles, two for 5 or 6.
double UnknownWeight(const MixtureCover& c, unsigned known) {
    double total = 0.0;
    if (c.m <= 4) {
        for (int r = 0; r < c.m; ++r)
            for (int t = r; t < c.m; ++t)
                if ((known | MixtureCover::Mask(r, t)) == c.full) total += MixtureGenotypeWeight(c.q, r, t);
        return total;
    }
    for (int r1 = 0; r1 < c.m; ++r1)
        for (int t1 = r1; t1 < c.m; ++t1) {
            const unsigned first = known | MixtureCover::Mask(r1, t1);
            const double w1 = MixtureGenotypeWeight(c.q, r1, t1);
            for (int r2 = 0; r2 < c.m; ++r2)
                for (int t2 = r2; t2 < c.m; ++t2)
                    if ((first | MixtureCover::Mask(r2, t2)) == c.full)
                        total += w1 * MixtureGenotypeWeight(c.q, r2, t2);
        }
    return total;
}

// Sum over the mixture's contributor genotypes (i, k) of R(i, k) W(i, k).
template <class Formula>
std::optional<double> SumOverContributor(const PairMarker& marker, std::span<const int> mixture, int a, int b,
                                         Formula formula) {
    if (mixture.empty() || static_cast<int>(mixture.size()) > kMaxMixtureAlleles) return std::nullopt;
    if (!marker.Holds(a) || !marker.Holds(b)) return std::nullopt;
    MixtureCover cover;
    if (!MakeCover(marker, mixture, cover)) return std::nullopt;
    PairMarker plain = marker;
    plain.theta = 0.0;
    double total = 0.0;
    for (int i = 0; i < cover.m; ++i)
        for (int k = i; k < cover.m; ++k) {
            const double w = UnknownWeight(cover, MixtureCover::Mask(i, k));
            if (w != 0.0) total += formula(plain, mixture[i], mixture[k]) * w;
        }
    return total;
}

}  // namespace

bool MutationRowsCover(const MutationRows& rows, int n) {
    if (static_cast<int>(rows.size()) < n) return false;
    for (int i = 0; i < n; ++i)
        if (static_cast<int>(rows[static_cast<size_t>(i)].size()) < n) return false;
    return true;
}

SampledFrequencies SampleFrequencies(const PairMarker& m, int a1, int a2, int b1, int b2) {
    const double t = EffectiveTheta(m);
    const double pa1 = m.Shown(a1), pa2 = m.Shown(a2), pb1 = m.Shown(b1), pb2 = m.Shown(b2);
    if (t == 0.0) return {pa1, pa2, pb1, pb2};
    const int h = (a1 == b1) + (a2 == b1);
    const int g = (a1 == b2) + (a2 == b2) + (b1 == b2);
    return {pa1, (1.0 - t) * pa2 + (a2 == a1 ? t : 0.0), ((1.0 - t) * pb1 + h * t) / (1.0 + t),
            ((1.0 - t) * pb2 + g * t) / (1.0 + 2.0 * t)};
}

double IbdPair(const PairMarker& m, int a1, int a2, int b1, int b2, IbdCoefficients k) {
    const double t = EffectiveTheta(m);
    const auto [p1, p2, p3, p4] = SampleFrequencies(m, a1, a2, b1, b2);
    const double p12 = p1 * p2;
    const double all = p12 * p3 * p4;
    // P4 re-conditioned on person 1's two alleles only: the other allele of a shared-allele (k1) pair.
    const double p4_given_1 = p4 * (2.0 * t + 1.0) / (1.0 + t);
    if (a1 == a2) {
        const int a = a1;
        if (b1 == a && b2 == a) return p12 * (k.k0 * p3 * p4 + k.k1 * p3 + k.k2);
        if (b1 == b2) return k.k0 * all;
        if (b1 == a) return 2.0 * k.k0 * all + k.k1 * p12 * p4_given_1;
        if (b2 == a) return 2.0 * k.k0 * all + k.k1 * p12 * p3;
        return 2.0 * k.k0 * all;
    }
    const bool b1_shared = b1 == a1 || b1 == a2;
    const bool b2_shared = b2 == a1 || b2 == a2;
    if (b1 == b2) return b1_shared ? 2.0 * k.k0 * all + k.k1 * p12 * p3 : 2.0 * k.k0 * all;
    if (b1_shared && b2_shared) return 4.0 * k.k0 * all + 2.0 * k.k2 * p12 + k.k1 * p12 * (p3 + p4_given_1);
    if (b2_shared) return 4.0 * k.k0 * all + k.k1 * p12 * p3;
    if (b1_shared) return 4.0 * k.k0 * all + k.k1 * p12 * p4_given_1;
    return 4.0 * k.k0 * all;
}

double ParentChildPair(const PairMarker& m, const MutationRows& mutation, int x, int y, int c1, int c2) {
    const double t = EffectiveTheta(m);
    const double px = m.Shown(x), py = m.Shown(y), pc1 = m.Shown(c1), pc2 = m.Shown(c2);
    const double p1 = px;
    const double p2 = t == 0.0 ? py : (1.0 - t) * py + (y == x ? t : 0.0);
    double p3 = pc1, p4 = pc2;
    if (t != 0.0) {
        p3 = ((1.0 - t) * pc1 + ((x == c1) + (y == c1)) * t) / (1.0 + t);
        p4 = ((1.0 - t) * pc2 + ((x == c2) + (y == c2)) * t) / (1.0 + t);
    }
    const std::vector<double>& mx = mutation[x];
    const std::vector<double>& my = mutation[y];
    if (x == y) {
        if (c1 == c2) return p1 * p2 * p3 * mx[c1] + p1 * m.Silent() * p3;
        return p1 * p2 * (p3 * mx[c2] + p4 * mx[c1]);
    }
    if (c1 == c2) return 2.0 * p1 * p2 * p3 * (mx[c1] + my[c1]) / 2.0;
    return 2.0 * p1 * p2 * ((mx[c2] * p3 + mx[c1] * p4) / 2.0 + (my[c2] * p3 + my[c1] * p4) / 2.0);
}

double ObservationProbability(int o1, int o2, int i, int j, double q1, double q2, const ObservationErrors& err) {
    const double e = err.typing_error, d = err.dropout, c = err.drop_in;
    if (i == j) {
        const double big_d = d * d;
        if (o1 == i && o2 == i) return (1 - c) * (1 - e) * (1 - big_d);
        if (o1 == o2) return (1 - c) * e * (1 - big_d) + q1 * q1 * c * c * big_d * (1 - e);
        if (o1 == i) return (1 - big_d) * e * (1 - c) + q2 * c * (1 - e) * (1 - big_d);
        if (o2 == i) return (1 - big_d) * e * (1 - c) + q1 * c * (1 - e) * (1 - big_d);
        return (1 - big_d) * e * (1 - c) + big_d * c * c * q1 * q2 * (1 - e);
    }
    const bool in1 = o1 == i || o1 == j;
    const bool in2 = o2 == i || o2 == j;
    const double both_seen = (1 - d) * (1 - d);
    if (o1 == o2) {
        if (in1) return d * (1 - d) * (1 - e) * (1 - c) + both_seen * (1 - c) * e;
        return e * (1 - c) * both_seen + d * d * c * q1 * (1 - e);
    }
    if (in1 && in2) return (1 - c) * (1 - e) * both_seen;
    if (in1) return e * (1 - c) * both_seen + d * c * q2 * (1 - e);
    if (in2) return e * (1 - c) * both_seen + d * c * q1 * (1 - e);
    return e * (1 - c) * both_seen + d * d * c * c * q1 * q2 * (1 - e);
}

double DirectMatchClosedForm(const PairMarker& m, const ObservationErrors& err, int a1, int a2, int b1, int b2) {
    const double e = err.typing_error, d = err.dropout, c = err.drop_in;
    const auto [p1, p2, p3, p4] = SampleFrequencies(m, a1, a2, b1, b2);
    if (a1 == a2) {
        const int a = a1;
        if (b1 == a && b2 == a) return p1 * p2;
        if (b1 == b2) return 2.0 * p1 * p3 * d * d * (1 - d) * (1 - d);
        if (b1 == a) return 2.0 * p1 * p4 * d * (1 - d) + p1 * p2 * p4 * c * (1 - d * d);
        if (b2 == a) return 2.0 * p1 * p3 * d * (1 - d) + p1 * p2 * p3 * c * (1 - d * d);
        return 4.0 * p1 * p3 * p4 * c * d * (1 - d);
    }
    const bool b1_shared = b1 == a1 || b1 == a2;
    const bool b2_shared = b2 == a1 || b2 == a2;
    if (b1 == b2) {
        if (b1 == a1) return 2.0 * p1 * p2 * d * (1 - d) + p2 * p3 * p4 * c * (1 - d * d);
        if (b1 == a2) return 2.0 * p1 * p2 * d * (1 - d) + p1 * p3 * p4 * c * (1 - d * d);
        return 4.0 * p1 * p2 * p3 * c * d * (1 - d);
    }
    if (b1_shared && b2_shared) return 2.0 * p1 * p2;
    if (b1_shared || b2_shared) return p1 * p2 * p3 * p4 * c * c * (1 - d) * (1 - d);
    return 2.0 * e * (p1 * p2 + p3 * p4);
}

double DirectMatchExactSum(const PairMarker& m, const ObservationErrors& err, int a1, int a2, int b1, int b2) {
    // The sum runs over every true genotype i/j, but the observation model only asks whether a true
    // allele is one of the (at most four) observed ones. So the genotypes made of unobserved alleles
    // fall into three classes with one observation value each (u/u, u/v, and k/u per observed k),
    // and only the genotypes within the observed alleles are summed one by one. Unobserved alleles
    // are stood for by the markers -1 and -2, which equal no allele.
    const double t = EffectiveTheta(m);
    const SampledFrequencies q = SampleFrequencies(m, a1, a2, b1, b2);
    const double* p = m.freq.data();
    const int n = m.AlleleCount();

    int observed[4];
    int k_count = 0;
    for (int allele : {a1, a2, b1, b2}) {
        bool seen = false;
        for (int i = 0; i < k_count; ++i) seen = seen || observed[i] == allele;
        if (!seen) observed[k_count++] = allele;
    }
    double rest1 = 0.0, rest2 = 0.0;  // sums of p and p^2 over the unobserved alleles (never raised)
    for (int u = 0; u < n; ++u) {
        bool is_observed = false;
        for (int i = 0; i < k_count; ++i) is_observed = is_observed || observed[i] == u;
        if (!is_observed) {
            rest1 += p[u];
            rest2 += p[u] * p[u];
        }
    }
    const auto both = [&](int i, int j) {
        return ObservationProbability(a1, a2, i, j, q.p1, q.p2, err) *
               ObservationProbability(b1, b2, i, j, q.p3, q.p4, err);
    };
    double total = 0.0;
    for (int x = 0; x < k_count; ++x) {
        const int i = observed[x];
        const double pi = m.Shown(i);
        total += pi * (t + (1 - t) * pi) * both(i, i);
        for (int y = x + 1; y < k_count; ++y) total += 2.0 * pi * m.Shown(observed[y]) * (1 - t) * both(i, observed[y]);
        total += 2.0 * pi * rest1 * (1 - t) * both(i, -1);
    }
    total += (t * rest1 + (1 - t) * rest2) * both(-1, -1);
    total += (rest1 * rest1 - rest2) * (1 - t) * both(-1, -2);
    return total;
}

double DirectMatchPair(const PairMarker& m, const ObservationErrors& err, bool closed_form, int a1, int a2, int b1,
                       int b2) {
    // A typing is an unordered pair, but with theta the sampled frequencies follow the order of the
    // alleles and drop-in reads them: each typing is taken in ascending order, as the tables hold it.
    if (a1 > a2) std::swap(a1, a2);
    if (b1 > b2) std::swap(b1, b2);
    if (!closed_form && err.Any()) return DirectMatchExactSum(m, err, a1, a2, b1, b2);
    return DirectMatchClosedForm(m, err, a1, a2, b1, b2);
}

std::optional<double> DirectMatchMixturePair(const PairMarker& m, const ObservationErrors& err,
                                             std::span<const int> mixture, int a, int b) {
    const int size = static_cast<int>(mixture.size());
    if (size == 0 || size > kMaxDirectMatchMixtureAlleles) return std::nullopt;
    if (!m.Holds(a) || !m.Holds(b)) return std::nullopt;
    MixtureCover cover;
    if (!MakeCover(m, mixture, cover)) return std::nullopt;
    const double pa = m.Shown(a), pb = m.Shown(b);
    const double typed = a == b ? pa * pa : 2.0 * pa * pb;
    double total = 0.0;
    for (int i = 0; i < size; ++i)
        for (int k = i; k < size; ++k) {
            const unsigned unknown = MixtureCover::Mask(i, k);
            const double w = MixtureGenotypeWeight(cover.q, i, k);
            for (int r = 0; r < size; ++r)
                for (int t = r; t < size; ++t)
                    if ((unknown | MixtureCover::Mask(r, t)) == cover.full)
                        total += w * ObservationProbability(a, b, mixture[r], mixture[t], pa, pb, err);
        }
    return typed * total;
}

std::optional<double> IbdMixturePair(const PairMarker& m, std::span<const int> mixture, int a, int b,
                                     IbdCoefficients k) {
    return SumOverContributor(m, mixture, a, b,
                              [&](const PairMarker& plain, int x, int y) { return IbdPair(plain, x, y, a, b, k); });
}

std::optional<double> ParentChildMixturePair(const PairMarker& m, const MutationRows& mutation,
                                             std::span<const int> mixture, int a, int b) {
    // Every mixture allele and the child's must have a row and a column in the matrix.
    const auto fits = [&](int allele) {
        return allele >= 0 && allele < static_cast<int>(mutation.size()) &&
               allele < static_cast<int>(mutation[allele].size());
    };
    for (int allele : mixture)
        if (!fits(allele) || static_cast<int>(mutation[allele].size()) <= std::max(a, b)) return std::nullopt;
    return SumOverContributor(m, mixture, a, b, [&](const PairMarker& plain, int x, int y) {
        return ParentChildPair(plain, mutation, x, y, a, b);
    });
}
