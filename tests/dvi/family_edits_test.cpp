// The person-list edits of the DVI wizard: summaries, member removal with renumbering, moves.

#include "dvi/family_edits.h"

#include <gtest/gtest.h>

#include "wizard_test_support.h"

namespace {

using wizard_test::Relations;

// Each typing reads as "system: allele, allele; " from the project's lists, and anything the lists
// lack prints as "N/A" or "-" instead of being looked up out of range.
TEST(DnaSummaryTest, NamesAllelesAndNeverLooksOutsideTheLists) {
  auto project = wizard_test::TenAlleleProject();
  auto person = wizard_test::Typed("V", 1, 3, 10);
  // The ten-allele project names its one system "M", so a typing of alleles 3 and 10 reads "M: 3,
  // 10; ".
  EXPECT_EQ(DnaSummary(*person, *project), "M: 3, 10; ");
  person->dna.Append(std::make_unique<DnaObservation>(1, 4, 0));
  person->dna.Append(std::make_unique<DnaObservation>(1, -1, 11));  // no allele 11
  person->dna.Append(std::make_unique<DnaObservation>(7, 1, 2));    // no system 7
  // Allele 0 prints as 0, allele -1 prints "N/A", allele 11 (past the ten) prints "-", and an
  // unknown system blanks its name and both alleles.
  EXPECT_EQ(DnaSummary(*person, *project), "M: 3, 10; M: 4, 0; M: N/A, -; -: -, -; ");
  EXPECT_EQ(DnaSummary(PersonRecord("Untyped"), *project), "None");
  person->database = 5;  // a database the project does not have
  // With a database the project lacks, even the first typing, which read "M: 3, 10; " above, loses
  // every name.
  EXPECT_EQ(DnaSummary(*person, *project).substr(0, 9), "-: -, -; ");
}

// The column keeps the width passed in while no person has more than four typings; a fifth makes
// it 400.
TEST(DnaSummaryTest, ColumnWidensOnlyPastFourTypings) {
  ItemList<PersonRecord> persons;
  persons.Append(std::make_unique<PersonRecord>("A"));
  for (int s = 1; s <= 4; ++s) persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(s, 1, 1));
  EXPECT_EQ(DnaColumnWidth(persons, 189), 189);
  persons.GetAt(1)->dna.Append(std::make_unique<DnaObservation>(5, 1, 1));
  EXPECT_EQ(DnaColumnWidth(persons, 189), 400);
}

TEST(RemoveFamilyMemberTest, DropsRelationsOfTheMemberAndRenumbersTheRest) {
  auto project = wizard_test::TenAlleleProject();
  ReferenceFamily& family = wizard_test::AddFamily(*project, "F", {"A", "B", "C"});
  family.pedigrees.Append(std::make_unique<PedigreeRecord>("T"));
  PedigreeRecord& t = *family.pedigrees.GetAt(2);
  t.relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 0}));
  t.relations.Append(std::make_unique<RelationRecord>(RelationRecord{3, 2, 0}));
  t.relations.Append(std::make_unique<RelationRecord>(RelationRecord{3, -1, 1}));
  // The reference pedigree, position 1, gathers T's links, so the removal below must renumber it
  // as well as T.
  CompleteReferencePedigree(family);
  ASSERT_TRUE(RemoveFamilyMember(family.persons, family.pedigrees, 2));
  // {2,-1,0} and {3,2,0} name B and go; C drops from 3 to 2, so {3,-1,1} becomes {2,-1,1}.
  EXPECT_EQ(Relations(t), (std::vector<std::vector<int>>{{2, -1, 1}}));
  EXPECT_EQ(Relations(*family.pedigrees.GetAt(1)), (std::vector<std::vector<int>>{{2, -1, 1}}));
  EXPECT_EQ(family.persons.GetAt(2)->name, "C");
  // Only two members are left, so position 3 is out of range and the call reports false.
  EXPECT_FALSE(RemoveFamilyMember(family.persons, family.pedigrees, 3));
}

TEST(RemoveFamilyMemberTest, OnlyMemberGoesAndExtraPersonLinksMoveDown) {
  auto project = wizard_test::TenAlleleProject();
  ReferenceFamily& family = wizard_test::AddFamily(*project, "F", {"A"});
  family.pedigrees.Append(std::make_unique<PedigreeRecord>("T"));
  PedigreeRecord& t = *family.pedigrees.GetAt(2);
  t.extra_females = 1;
  t.relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, -1, 0}));
  // With one member, position 2 is the first extra person, since extra persons are numbered after
  // the members.
  t.relations.Append(std::make_unique<RelationRecord>(RelationRecord{2, -1, 0}));  // extra female
  RemoveFamilyMember(family.persons, family.pedigrees, 1);
  EXPECT_TRUE(family.persons.IsEmpty());
  // The member's link {1,-1,0} goes, and the extra female's link moves down from 2 to 1.
  EXPECT_EQ(Relations(t), (std::vector<std::vector<int>>{{1, -1, 0}}));
}

TEST(MoveSamplesTest, SampleMovesWholeAndLeavesTheOthers) {
  auto project = wizard_test::TenAlleleProject();
  for (const char* name : {"V1", "V2", "V3"}) project->unidentified_persons.Append(wizard_test::Typed(name, 0, 1, 2));
  PersonRecord& v2 = *project->unidentified_persons.GetAt(2);
  v2.sex = 1;
  v2.year_of_birth = 1970;
  v2.mixture = true;
  v2.consider_dropout = true;
  DnaObservation& typing = *v2.dna.GetAt(1);
  typing.peak_height1 = 812.5;
  typing.SetAlleles({1, 2, 5});
  wizard_test::AddFamily(*project, "F1", {"Mother"});
  wizard_test::AddFamily(*project, "F2", {"v2"});  // the same name but for letter case
  // Starting unmodified lets the check after the move show that the move marks the project.
  ASSERT_FALSE(project->IsModified());

  // Sample positions count from 0 and families from 1: {1} is V2, and 2 is F2. The return value is
  // the number moved.
  EXPECT_EQ(MoveSamplesToFamily(*project, {1}, 2), 1);
  ASSERT_EQ(project->unidentified_persons.GetCount(), 2);
  EXPECT_EQ(project->unidentified_persons.GetAt(1)->name, "V1");
  EXPECT_EQ(project->unidentified_persons.GetAt(2)->name, "V3");
  const ItemList<PersonRecord>& members = project->reference_families.GetAt(2)->persons;
  ASSERT_EQ(members.GetCount(), 2);
  const PersonRecord& moved = *members.GetAt(2);
  // F2 already has "v2", which differs only in letter case, so the newcomer is named "V2 2".
  EXPECT_EQ(moved.name, "V2 2");
  EXPECT_EQ(moved.sex, 1);
  EXPECT_EQ(moved.year_of_birth, 1970);
  EXPECT_TRUE(moved.mixture);
  EXPECT_TRUE(moved.consider_dropout);
  ASSERT_EQ(moved.dna.GetCount(), 1);
  EXPECT_EQ(moved.dna.GetAt(1)->peak_height1, 812.5);
  EXPECT_EQ(moved.dna.GetAt(1)->alleles, (std::vector<int>{1, 2, 5}));
  EXPECT_TRUE(project->IsModified());
  EXPECT_EQ(project->reference_families.GetAt(1)->persons.GetCount(), 1);
}

TEST(MoveSamplesTest, SeveralSamplesKeepTheirOrderAndBadPositionsAreSkipped) {
  auto project = wizard_test::TenAlleleProject();
  for (const char* name : {"V1", "V2", "V3"}) project->unidentified_persons.Append(wizard_test::Typed(name, 0, 0, 0));
  wizard_test::AddFamily(*project, "F1");
  for (int u : {1, 2, 3}) {
    auto record = std::make_unique<PedigreeRecord>("F1");
    record->unidentified_position = u;
    project->dvi_matches.Append(std::move(record));
  }
  // Position 2 is V3 and 0 is V1; 7 is past the end and the second 2 is skipped, so two move, in
  // the order listed.
  EXPECT_EQ(MoveSamplesToFamily(*project, {2, 0, 7, 2}, 1), 2);
  // V2's match record stays and names its new position; the moved samples' records are gone.
  ASSERT_EQ(project->dvi_matches.GetCount(), 1);
  // Match records count unidentified persons from 1, so V2's record changes from 2 to 1 once V1
  // has gone.
  EXPECT_EQ(project->dvi_matches.GetAt(1)->unidentified_position, 1);
  const ItemList<PersonRecord>& members = project->reference_families.GetAt(1)->persons;
  ASSERT_EQ(members.GetCount(), 2);
  EXPECT_EQ(members.GetAt(1)->name, "V3");
  EXPECT_EQ(members.GetAt(2)->name, "V1");
  EXPECT_TRUE(members.GetAt(1)->dna.IsEmpty());
  EXPECT_EQ(project->unidentified_persons.GetAt(1)->name, "V2");
  // Family 9 does not exist, so the call returns 0 and V2 stays.
  EXPECT_EQ(MoveSamplesToFamily(*project, {0}, 9), 0);  // no such family: nothing moves
  EXPECT_EQ(project->unidentified_persons.GetCount(), 1);
}

}  // namespace

namespace {

TEST(ForgetFamilyMemberTest, QuickScanRecordsFollowTheFamilysMembers) {
  ItemList<PedigreeRecord> matches;
  auto add = [&matches](int family, int member, bool quick) {
    auto r = std::make_unique<PedigreeRecord>("F");
    r->family_position = family;
    r->index = member;
    r->quick_scan_match = quick;
    matches.Append(std::move(r));
  };
  add(1, 2, true);   // the removed member: goes
  add(1, 3, true);   // a later member: follows it down
  add(2, 3, true);   // another family: stays
  add(1, 3, false);  // a search record (its index is no member): stays
  // This removes member 2 of family 1. Only quick-scan records of that family are touched: member
  // 2's record goes and member 3's record becomes 2.
  ForgetFamilyMember(matches, 1, 2);
  ASSERT_EQ(matches.GetCount(), 3);
  EXPECT_EQ(matches.GetAt(1)->index, 2);
  EXPECT_EQ(matches.GetAt(2)->index, 3);
  EXPECT_EQ(matches.GetAt(3)->index, 3);
}

}  // namespace
