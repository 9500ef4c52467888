#pragma once
// Closed-form likelihoods of two persons' typings at one allele system, without the pedigree engine.
//
// These are the inner loops of blind search, familial searching, the DVI quick scan and simulation,
// so they take plain data: allele indices 0-based in the order of the system's allele list, the
// system's frequencies, theta. The forms over the project's records (1-based positions, DNA lists,
// packed vectors) are in pairwise_likelihood.h; per-marker lookup tables in pairwise_table.h.
//
// Theta enters by sequential sampling of the four alleles a1, a2 (person 1) and b1, b2 (person 2):
//   P1 = p(a1)
//   P2 = (1 - t) p(a2) + t [a2 = a1]
//   P3 = ((1 - t) p(b1) + h t) / (1 + t),   h = number of a1, a2 equal to b1
//   P4 = ((1 - t) p(b2) + g t) / (1 + 2t),  g = number of a1, a2, b1 equal to b2
// and with t <= 0 these are the plain frequencies.

#include <optional>
#include <span>
#include <vector>

// One allele system as the pairwise likelihoods see it.
struct PairMarker {
    std::span<const double> freq;  // allele frequencies in list order
    double theta = 0.0;
    double silent = 0.0;           // silent-allele frequency (parent-child form only)
    // Minimum allele frequency (0: none). As in the likelihood engine it raises only the alleles
    // that the two typings show (and the silent allele), never an allele nobody has, so that a
    // pairwise value and the engine's value of the same two persons use the same frequencies.
    double minimum = 0.0;

    int AlleleCount() const { return static_cast<int>(freq.size()); }
    // The frequency of an allele that a typing shows.
    double Shown(int allele) const { return freq[allele] < minimum ? minimum : freq[allele]; }
    double Silent() const { return silent > 0.0 && silent < minimum ? minimum : silent; }
    bool Holds(int allele) const { return allele >= 0 && allele < AlleleCount(); }
};

// The IBD probabilities of a relationship.
struct IbdCoefficients {
    double k0 = 1.0;
    double k1 = 0.0;
    double k2 = 0.0;
};

inline constexpr IbdCoefficients kUnrelated{1.0, 0.0, 0.0};
inline constexpr IbdCoefficients kSiblings{0.25, 0.5, 0.25};
inline constexpr IbdCoefficients kHalfSiblings{0.5, 0.5, 0.0};
inline constexpr IbdCoefficients kCousins{0.75, 0.25, 0.0};
inline constexpr IbdCoefficients kDoubleCousins{0.5625, 0.375, 0.0625};
inline constexpr IbdCoefficients kSecondCousins{0.9375, 0.0625, 0.0};

// Typing error e, dropout probability d (per allele) and drop-in parameter c of the direct match.
struct ObservationErrors {
    double typing_error = 0.0;
    double dropout = 0.0;
    double drop_in = 0.0;
    bool Any() const { return typing_error != 0.0 || dropout != 0.0 || drop_in != 0.0; }
};

// A parent's mutation matrix: row = the parent's allele, column = the allele passed on (0-based).
// Rows may hold a last silent-allele column; it is not read.
using MutationRows = std::vector<std::vector<double>>;

// True when the matrix covers a system of n alleles (at least n rows of at least n entries); the
// pairwise likelihood refuses one that does not.
bool MutationRowsCover(const MutationRows& rows, int n);

// True when genotypes a1/a2 and b1/b2 share no allele: a parent and child so typed are excluded as
// such without a mutation.
inline bool SharesNoAllele(int a1, int a2, int b1, int b2) { return a1 != b1 && a1 != b2 && a2 != b1 && a2 != b2; }

// The four sequentially sampled frequencies above.
struct SampledFrequencies {
    double p1, p2, p3, p4;
};
SampledFrequencies SampleFrequencies(const PairMarker& m, int a1, int a2, int b1, int b2);

// Person 1 a1/a2 and person 2 b1/b2 related by (k0, k1, k2). Alleles must be valid for the marker.
double IbdPair(const PairMarker& m, int a1, int a2, int b1, int b2, IbdCoefficients k);

// Parent x/y and child c1/c2 with the parent's mutation matrix; the child's alleles are sampled
// given the parent's two alleles only (both with denominator 1 + t). A homozygous parent and child
// also count the parent's possible silent allele (m.silent).
double ParentChildPair(const PairMarker& m, const MutationRows& mutation, int x, int y, int c1, int c2);

// The two typings come from one person. closed_form: the closed form below; otherwise the exact sum
// over every true genotype (when some error is set; with none both give the same value). Each typing
// is taken in ascending allele order, so the order in which its alleles were typed does not matter.
double DirectMatchPair(const PairMarker& m, const ObservationErrors& err, bool closed_form, int a1, int a2, int b1,
                       int b2);
double DirectMatchClosedForm(const PairMarker& m, const ObservationErrors& err, int a1, int a2, int b1, int b2);
double DirectMatchExactSum(const PairMarker& m, const ObservationErrors& err, int a1, int a2, int b1, int b2);

// Probability of observing o1/o2 when the true genotype is i/j, q1 and q2 the drop-in frequencies
// of o1 and o2.
double ObservationProbability(int o1, int o2, int i, int j, double q1, double q2, const ObservationErrors& err);

// Mixture forms: one typing holds more than two alleles (positions in `mixture`, 0-based alleles),
// the other is a/b; no theta correction. std::nullopt when the marker cannot be evaluated (more
// mixture alleles than the forms cover, or an allele outside the marker): the caller leaves the
// marker out (factor 1) instead of excluding the pair.
std::optional<double> DirectMatchMixturePair(const PairMarker& m, const ObservationErrors& err,
                                             std::span<const int> mixture, int a, int b);
std::optional<double> IbdMixturePair(const PairMarker& m, std::span<const int> mixture, int a, int b,
                                     IbdCoefficients k);
// The mixture person takes the parent's place.
std::optional<double> ParentChildMixturePair(const PairMarker& m, const MutationRows& mutation,
                                             std::span<const int> mixture, int a, int b);

// Largest mixtures the forms cover: direct match up to 4 alleles (one unknown contributor besides
// the typed person), the others up to 6 (two unknowns).
inline constexpr int kMaxDirectMatchMixtureAlleles = 4;
inline constexpr int kMaxMixtureAlleles = 6;
