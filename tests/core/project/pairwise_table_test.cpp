#include "core/project/pairwise_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
const std::vector<double> kFreq = {0.05, 0.1, 0.15, 0.2, 0.5};
}

TEST(PairwiseTable, GenotypeIndexIsDenseAndUnordered) {
    std::vector<int> seen(PairwiseTable::GenotypeCount(5), 0);
    for (int a = 0; a < 5; ++a)
        for (int b = a; b < 5; ++b) {
            EXPECT_EQ(PairwiseTable::GenotypeIndex(a, b), PairwiseTable::GenotypeIndex(b, a));
            ++seen[PairwiseTable::GenotypeIndex(a, b)];
        }
    for (int count : seen) EXPECT_EQ(count, 1);
}

// The inverse returns the alleles a <= b of every index, on a system larger than any table test.
TEST(PairwiseTable, GenotypeAllelesInvertsTheIndex) {
    for (int b = 0; b < 60; ++b)
        for (int a = 0; a <= b; ++a) {
            int x = -1, y = -1;
            PairwiseTable::GenotypeAlleles(PairwiseTable::GenotypeIndex(a, b), x, y);
            EXPECT_EQ(x, a);
            EXPECT_EQ(y, b);
        }
}

// Up to the 65535 alleles a typing can name, the index of a genotype and the genotype count are
// whole numbers of an int, though the step b (b + 1) that gives them is not.
TEST(PairwiseTable, IndicesOfTheLargestSystemsDoNotOverflow) {
    struct Row { int a, b; long long index; };
    const Row rows[] = {{0, 46340, 1073720970LL}, {5, 46341, 1073767316LL}, {0, 65534, 2147385345LL},
                        {65534, 65534, 2147450879LL}};
    for (const Row& r : rows) {
        EXPECT_EQ(PairwiseTable::GenotypeIndex(r.a, r.b), r.index) << r.b;
        EXPECT_EQ(PairwiseTable::GenotypeIndex(r.b, r.a), r.index) << r.b;
        int x = -1, y = -1;
        PairwiseTable::GenotypeAlleles(static_cast<int>(r.index), x, y);
        EXPECT_EQ(x, r.a);
        EXPECT_EQ(y, r.b);
    }
    EXPECT_EQ(PairwiseTable::GenotypeCount(65535), 2147450880LL);
    EXPECT_EQ(PairwiseTable::GenotypeCount(400), 80200);
}

// The exclusion of a parent and child: no allele in common, whatever the order of the alleles.
TEST(PairwiseTable, ShareNoAlleleIsTheParentChildExclusion) {
    struct Row { int a1, a2, b1, b2; bool excluded; };
    const Row rows[] = {{0, 1, 2, 3, true}, {0, 1, 1, 2, false}, {1, 0, 2, 1, false}, {2, 2, 2, 2, false},
                        {2, 2, 3, 4, true}, {0, 3, 3, 0, false}, {4, 4, 0, 4, false}};
    for (const Row& r : rows) {
        EXPECT_EQ(SharesNoAllele(r.a1, r.a2, r.b1, r.b2), r.excluded) << r.a1 << r.a2 << r.b1 << r.b2;
        EXPECT_EQ(PairwiseTable::ShareNoAllele(PairwiseTable::GenotypeIndex(r.a1, r.a2),
                                               PairwiseTable::GenotypeIndex(r.b1, r.b2)),
                  r.excluded);
    }
}

// A matrix covers n alleles with at least n rows of at least n entries (a silent column may follow).
TEST(MutationRowsCover, RowsAndColumnsBothCount) {
    const MutationRows square(3, std::vector<double>(3, 0.1));
    const MutationRows with_silent(3, std::vector<double>(4, 0.1));
    MutationRows short_row = square;
    short_row[2].pop_back();
    EXPECT_TRUE(MutationRowsCover(square, 3));
    EXPECT_TRUE(MutationRowsCover(with_silent, 3));
    EXPECT_FALSE(MutationRowsCover(square, 4));
    EXPECT_FALSE(MutationRowsCover(short_row, 3));
    EXPECT_TRUE(MutationRowsCover({}, 0));
}

TEST(PairwiseTable, LookupsEqualTheFormulasInEitherOrder) {
    const PairMarker m{kFreq, 0.03, 0.0};
    MutationRows mut(5, std::vector<double>(5, 0.001));
    for (int i = 0; i < 5; ++i) mut[i][i] = 0.996;
    const PairwiseTable ibd = BuildIbdTable(m, kSiblings);
    const PairwiseTable pc = BuildParentChildTable(m, mut);
    const PairwiseTable unrelated = BuildIbdTable(m, kUnrelated);
    const PairwiseTable lr = PairwiseTable::Ratio(ibd, unrelated);
    for (int a1 = 0; a1 < 5; ++a1)
        for (int a2 = 0; a2 < 5; ++a2)
            for (int b1 = 0; b1 < 5; ++b1)
                for (int b2 = 0; b2 < 5; ++b2) {
                    EXPECT_NEAR(ibd.At(a1, a2, b1, b2), IbdPair(m, a1, a2, b1, b2, kSiblings), 1e-16);
                    EXPECT_NEAR(pc.At(a1, a2, b1, b2), ParentChildPair(m, mut, a1, a2, b1, b2), 1e-16);
                    EXPECT_NEAR(lr.At(a1, a2, b1, b2),
                                IbdPair(m, a1, a2, b1, b2, kSiblings) / IbdPair(m, a1, a2, b1, b2, kUnrelated), 1e-12);
                }
    // A matrix smaller than the allele list gives no table rather than a read past its end.
    EXPECT_EQ(BuildParentChildTable(m, MutationRows(3, std::vector<double>(3, 0.0))).GenotypeCount(), 0);
}

TEST(PairwiseTable, RatioOfZeroOverZeroIsNoEvidence) {
    const std::vector<double> freq = {0.0, 1.0};
    const PairMarker m{freq, 0.0, 0.0};
    const PairwiseTable lr = PairwiseTable::Ratio(BuildIbdTable(m, kSiblings), BuildIbdTable(m, kUnrelated));
    EXPECT_EQ(lr.At(0, 0, 0, 0), 1.0);
    EXPECT_NEAR(lr.At(1, 1, 1, 1), 1.0, 1e-15);
}

TEST(PairwiseTable, OneRowForAReferenceGenotype) {
    const PairMarker m{kFreq, 0.02, 0.0};
    const auto f = [&](int a1, int a2, int b1, int b2) { return IbdPair(m, a1, a2, b1, b2, kCousins); };
    const std::vector<double> row = PairwiseTable::BuildRow(5, 1, 3, f);
    const PairwiseTable table = PairwiseTable::Build(5, f);
    ASSERT_EQ(static_cast<int>(row.size()), table.GenotypeCount());
    for (int g = 0; g < table.GenotypeCount(); ++g)
        EXPECT_EQ(row[g], table.AtIndex(PairwiseTable::GenotypeIndex(1, 3), g));
}
