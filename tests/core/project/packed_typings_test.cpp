#include "core/project/packed_typings.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/project/packed_dna.h"

namespace {

using Entries = std::vector<std::vector<int>>;

TEST(PackedTypings, KeepsMixturesAndOrderAndReadsLikeTheEntryForm) {
    PackedTypings t;
    ASSERT_TRUE(t.Assign({{3, 1, 4}, {1, 2, 5, 7, 9}, {2}, {3, 0, 0}}));
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(t.ToVectors(), (Entries{{3, 1, 4}, {1, 2, 5, 7, 9}, {2}, {3, 0, 0}}));
    auto it = t.begin();
    ++it;
    const PackedTypings::Entry mixture = *it;
    EXPECT_EQ(mixture.system(), 1);
    EXPECT_EQ(mixture.allele_count(), 4u);
    EXPECT_EQ(mixture.size(), 5u);
    EXPECT_EQ(mixture[0], 1);
    EXPECT_EQ(mixture[4], 9);
    EXPECT_EQ(mixture.alleles()[1], 5);

    PersonRecord person("P");
    person.packed = true;
    person.packed_entries = t;
    EXPECT_TRUE(person.IsMixture());
    auto list = person.CopyDnaList();
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetAt(2)->alleles, (std::vector<int>{2, 5, 7, 9}));
    EXPECT_EQ(list->GetAt(2)->allele2, 5);
}

TEST(PackedTypings, AnEmptyPersonHoldsNothingAndCostsNoHeap) {
    PackedTypings t;
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.begin(), t.end());
    EXPECT_EQ(t.HeapBytes(), 0u);
    EXPECT_EQ(t.Rewrite([](std::span<int>) { return false; }), 0u);

    PersonRecord person("E");
    ASSERT_TRUE(person.PackDnaData());
    EXPECT_TRUE(person.packed);
    EXPECT_TRUE(person.packed_entries.empty());
    EXPECT_FALSE(person.IsMixture());
    EXPECT_EQ(person.CopyDnaList()->GetCount(), 0);
    EXPECT_EQ(person.ExpandPackedDnaData(2), (Entries{{}, {}}));
}

TEST(PackedTypings, AValueOutsideTheSixteenBitRangeIsRefusedNotCut) {
    PackedTypings t;
    ASSERT_TRUE(t.Assign({{1, 2, 3}}));
    const int top[2] = {65535, 0};
    EXPECT_TRUE(t.Append(65535, top));
    const int above[2] = {65536, 1};  // would read as allele 0 if cut to 16 bits
    EXPECT_FALSE(t.Append(2, above));
    const int negative[2] = {-1, 1};
    EXPECT_FALSE(t.Append(2, negative));
    EXPECT_FALSE(t.Append(65536, top));
    EXPECT_FALSE(t.Append(std::vector<int>{}));  // no system
    EXPECT_FALSE(t.Append(2, std::vector<int>(65536, 1)));  // more alleles than a count can say
    EXPECT_EQ(t.ToVectors(), (Entries{{1, 2, 3}, {65535, 65535, 0}}));

    // Assign is all or nothing.
    EXPECT_FALSE(t.Assign({{4, 1, 1}, {5, 70000, 1}}));
    EXPECT_EQ(t.ToVectors(), (Entries{{1, 2, 3}, {65535, 65535, 0}}));

    // A rewrite to a value that cannot be stored drops that typing (and counts it), keeps the rest.
    const std::size_t dropped = t.Rewrite([](std::span<int> e) {
        e[1] += 1;
        return true;
    });
    EXPECT_EQ(dropped, 1u);
    EXPECT_EQ(t.ToVectors(), (Entries{{1, 3, 3}}));

    // Packing a person with such a typing leaves it unpacked, its typings where they were.
    PersonRecord person("P");
    person.dna.Append(new DnaObservation(1, 2, 3));
    person.dna.Append(new DnaObservation(2, 70000, 1));
    EXPECT_FALSE(person.PackDnaData());
    EXPECT_FALSE(person.packed);
    EXPECT_EQ(person.dna.GetCount(), 2);
    EXPECT_TRUE(person.packed_entries.empty());
}

TEST(PackedTypings, RewriteDropsAndChangesInPlaceInOrder) {
    PackedTypings t;
    ASSERT_TRUE(t.Assign({{1, 1, 2}, {2, 3, 4, 5}, {3, 6, 7}, {4, 8, 9}}));
    const std::size_t dropped = t.Rewrite([](std::span<int> e) { return e[0] != 2 && e[0] != 4; });
    EXPECT_EQ(dropped, 2u);
    EXPECT_EQ(t.ToVectors(), (Entries{{1, 1, 2}, {3, 6, 7}}));
    ForEachPackedTyping(t, [n = 0](int system, std::span<const int> alleles) mutable {
        EXPECT_EQ(system, n == 0 ? 1 : 3);
        EXPECT_EQ(alleles.size(), 2u);
        ++n;
    });
}

}  // namespace
