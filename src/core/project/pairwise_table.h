#pragma once
// Per-marker lookup tables of the pairwise likelihoods.
//
// For two ordinary (non-mixture) typings the likelihood at a marker depends only on the two
// genotypes, so a caller that scores one profile against many can compute every genotype pair once
// and then pay one lookup per marker. Genotypes are unordered: {a, b} with 0-based alleles has the
// index b (b + 1) / 2 + a for a <= b. The table holds each pair with both typings in ascending
// allele order; that is the value of either order for the IBD and parent-child forms, and the
// direct match takes every typing in ascending order itself.

#include <vector>

#include "core/project/pairwise_model.h"

class PairwiseTable {
public:
    PairwiseTable() = default;

    // Fills the table with f(a1, a2, b1, b2) for every pair of genotypes, a1 <= a2 and b1 <= b2.
    template <class F>
    static PairwiseTable Build(int allele_count, F f) {
        PairwiseTable table(allele_count);
        for (int a2 = 0; a2 < allele_count; ++a2)
            for (int a1 = 0; a1 <= a2; ++a1) {
                double* row = table.values_.data() + static_cast<size_t>(GenotypeIndex(a1, a2)) * table.genotypes_;
                for (int b2 = 0; b2 < allele_count; ++b2)
                    for (int b1 = 0; b1 <= b2; ++b1) row[GenotypeIndex(b1, b2)] = f(a1, a2, b1, b2);
            }
        return table;
    }

    // One row only: f(a1, a2, b1, b2) for person 1's genotype a1/a2 against every genotype of
    // person 2, indexed by GenotypeIndex(b1, b2). For a reference profile scored against a large
    // database this costs GenotypeCount(n) values per marker instead of its square.
    template <class F>
    static std::vector<double> BuildRow(int allele_count, int a1, int a2, F f) {
        std::vector<double> row(static_cast<size_t>(GenotypeCount(allele_count)));
        for (int b2 = 0; b2 < allele_count; ++b2)
            for (int b1 = 0; b1 <= b2; ++b1) row[GenotypeIndex(b1, b2)] = f(a1, a2, b1, b2);
        return row;
    }

    // Products in 64 bits: an index fits an int up to 65535 alleles (the most a typing can name),
    // the product of its step does not.
    static int GenotypeIndex(int a, int b) { return a <= b ? Triangle(b) + a : Triangle(a) + b; }
    // The inverse of GenotypeIndex: the alleles a <= b of genotype index g.
    static void GenotypeAlleles(int g, int& a, int& b) {
        b = 0;
        while (Triangle(b + 1) <= g) ++b;
        a = g - Triangle(b);
    }
    // True when the genotypes of two indices share no allele: a parent and child so typed are
    // excluded as such without a mutation.
    static bool ShareNoAllele(int g1, int g2) {
        int a1, a2, b1, b2;
        GenotypeAlleles(g1, a1, a2);
        GenotypeAlleles(g2, b1, b2);
        return SharesNoAllele(a1, a2, b1, b2);
    }
    static int GenotypeCount(int allele_count) { return Triangle(allele_count); }

    int AlleleCount() const { return alleles_; }
    int GenotypeCount() const { return genotypes_; }
    // Genotype indices as from GenotypeIndex.
    double AtIndex(int g1, int g2) const { return values_[static_cast<size_t>(g1) * genotypes_ + g2]; }
    // 0-based alleles, in either order.
    double At(int a1, int a2, int b1, int b2) const { return AtIndex(GenotypeIndex(a1, a2), GenotypeIndex(b1, b2)); }
    // All values of person 1's genotype g1 against every genotype of person 2.
    const double* Row(int g1) const { return values_.data() + static_cast<size_t>(g1) * genotypes_; }

    // Entry by entry numerator / denominator, the per-marker LR table of one relationship against
    // another. Where the denominator is 0 the marker gives no evidence when the numerator is 0 too
    // (1.0) and an infinite LR otherwise.
    static PairwiseTable Ratio(const PairwiseTable& numerator, const PairwiseTable& denominator);

private:
    // n (n + 1) / 2: the genotypes of n alleles, and the index of the first genotype {0, n}.
    static int Triangle(int n) { return static_cast<int>(static_cast<long long>(n) * (n + 1) / 2); }

    explicit PairwiseTable(int allele_count)
        : alleles_(allele_count), genotypes_(GenotypeCount(allele_count)),
          values_(static_cast<size_t>(genotypes_) * genotypes_, 0.0) {}

    int alleles_ = 0;
    int genotypes_ = 0;
    std::vector<double> values_;
};

// Tables of the three forms for one marker.
PairwiseTable BuildIbdTable(const PairMarker& m, IbdCoefficients k);
PairwiseTable BuildParentChildTable(const PairMarker& m, const MutationRows& mutation);  // person 1 the parent
PairwiseTable BuildDirectMatchTable(const PairMarker& m, const ObservationErrors& err, bool closed_form);
