#include "core/project/pairwise_table.h"

#include <limits>

PairwiseTable PairwiseTable::Ratio(const PairwiseTable& numerator, const PairwiseTable& denominator) {
    PairwiseTable out(numerator.alleles_);
    if (denominator.alleles_ != numerator.alleles_) return PairwiseTable();
    for (size_t i = 0; i < out.values_.size(); ++i) {
        const double num = numerator.values_[i], den = denominator.values_[i];
        out.values_[i] = den != 0.0 ? num / den : (num == 0.0 ? 1.0 : std::numeric_limits<double>::infinity());
    }
    return out;
}

PairwiseTable BuildIbdTable(const PairMarker& m, IbdCoefficients k) {
    return PairwiseTable::Build(m.AlleleCount(),
                                [&](int a1, int a2, int b1, int b2) { return IbdPair(m, a1, a2, b1, b2, k); });
}

PairwiseTable BuildParentChildTable(const PairMarker& m, const MutationRows& mutation) {
    const int n = m.AlleleCount();
    if (!MutationRowsCover(mutation, n)) return PairwiseTable();
    return PairwiseTable::Build(
        n, [&](int x, int y, int c1, int c2) { return ParentChildPair(m, mutation, x, y, c1, c2); });
}

PairwiseTable BuildDirectMatchTable(const PairMarker& m, const ObservationErrors& err, bool closed_form) {
    return PairwiseTable::Build(m.AlleleCount(), [&](int a1, int a2, int b1, int b2) {
        return DirectMatchPair(m, err, closed_form, a1, a2, b1, b2);
    });
}
