#include "core/project/packed_dna.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void AddTyping(PersonRecord& person, int system, std::vector<int> alleles) {
    auto* obs = new DnaObservation(system, alleles.at(0), alleles.size() > 1 ? alleles[1] : alleles[0]);
    obs->SetAlleles(alleles);
    person.dna.Append(obs);
}

}  // namespace

TEST(PackedDna, PackKeepsEveryTypingInOrderAndOnlyOnce) {
    PersonRecord person("P1");
    AddTyping(person, 1, {2, 3});
    AddTyping(person, 4, {5, 5});
    person.simulated_dna.Append(new DnaObservation(1, 1, 1));
    person.known_contributors.Append(new PersonRecord("K"));
    person.PackDnaData();
    EXPECT_TRUE(person.packed);
    EXPECT_EQ(person.packed_entries.ToVectors(), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 5}}));
    EXPECT_TRUE(person.dna.IsEmpty());
    EXPECT_TRUE(person.simulated_dna.IsEmpty());
    EXPECT_TRUE(person.known_contributors.IsEmpty());

    std::unique_ptr<ItemList<DnaObservation>> list = person.CopyDnaList();
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetAt(1)->system, 1);
    EXPECT_EQ(list->GetAt(1)->allele1, 2);
    EXPECT_EQ(list->GetAt(1)->allele2, 3);
    EXPECT_EQ(list->GetAt(2)->system, 4);
    EXPECT_EQ(list->GetAt(2)->allele1, 5);

    person.PackDnaData();  // already packed: nothing changes
    EXPECT_EQ(person.packed_entries.size(), 2u);
}

TEST(PackedDna, ExpandGivesOneVectorPerSystem) {
    PersonRecord person("P");
    person.packed = true;
    ASSERT_TRUE(person.packed_entries.Assign({{2, 7, 8}}));
    EXPECT_EQ(person.ExpandPackedDnaData(3), (std::vector<std::vector<int>>{{}, {7, 8}, {}}));

    // Two entries of one system are concatenated; entries of systems outside 1..count are skipped.
    ASSERT_TRUE(person.packed_entries.Assign({{1, 1, 2}, {5, 3, 3}, {1, 4, 6}, {0, 9, 9}}));
    EXPECT_EQ(person.ExpandPackedDnaData(2), (std::vector<std::vector<int>>{{1, 2, 4, 6}, {}}));

    PersonRecord unpacked("U");
    AddTyping(unpacked, 1, {1, 2});
    EXPECT_EQ(unpacked.ExpandPackedDnaData(2), (std::vector<std::vector<int>>{{}, {}}));
}

TEST(PackedDna, MixtureByFlagOrByThreeAlleles) {
    PersonRecord packed("P");
    packed.packed = true;
    ASSERT_TRUE(packed.packed_entries.Assign({{3, 1, 4}}));
    EXPECT_FALSE(packed.IsMixture());
    packed.mixture = true;
    EXPECT_TRUE(packed.IsMixture());
    packed.mixture = false;
    ASSERT_TRUE(packed.packed_entries.Assign({{3, 1, 4, 6}}));
    EXPECT_TRUE(packed.IsMixture());

    PersonRecord listed("L");
    AddTyping(listed, 1, {1, 2});
    EXPECT_FALSE(listed.IsMixture());
    AddTyping(listed, 2, {1, 2, 3});
    EXPECT_TRUE(listed.IsMixture());
}
