// Member names of a reference family are unique ignoring letter case, and the reference pedigree
// holds every link some template holds.

#include <gtest/gtest.h>

#include "core/project/reference_family.h"

namespace {

void AddMember(ReferenceFamily& family, const std::string& name) { family.persons.Append(new PersonRecord(name)); }

PedigreeRecord& AddTemplate(ReferenceFamily& family) {
    family.pedigrees.Append(new PedigreeRecord("Template"));
    return *family.pedigrees.GetAt(family.pedigrees.GetCount());
}

}  // namespace

TEST(ReferenceFamilyNames, FindsMembersIgnoringCaseAndSkipsTheEditedOne) {
    ReferenceFamily family("F");
    AddMember(family, "Father");
    AddMember(family, "Mother");
    EXPECT_EQ(FindMemberIgnoringCase(family, "MOTHER"), 2);
    EXPECT_EQ(FindMemberIgnoringCase(family, "mother", 2), 0);
    EXPECT_EQ(FindMemberIgnoringCase(family, "Sister"), 0);
}

TEST(ReferenceFamilyNames, FreeNameCountsOnPastTakenNames) {
    ReferenceFamily family("F");
    EXPECT_EQ(FreeMemberName(family, "Father"), "Father");
    AddMember(family, "father");
    EXPECT_EQ(FreeMemberName(family, "Father"), "Father 2");
    AddMember(family, "FATHER 2");
    EXPECT_EQ(FreeMemberName(family, "Father"), "Father 3");
}

TEST(ReferencePedigree, GathersEveryTemplateLinkOnceInEitherDirection) {
    ReferenceFamily family("F");
    AddMember(family, "Father");
    PedigreeRecord& first = AddTemplate(family);
    first.relations.Append(new RelationRecord{1, -1, 0});
    first.relations.Append(new RelationRecord{1, 2, 1});
    PedigreeRecord& second = AddTemplate(family);
    second.relations.Append(new RelationRecord{-1, 1, 0});  // the same link the other way round
    CompleteReferencePedigree(family);
    const ItemList<RelationRecord>& reference = family.pedigrees.GetAt(1)->relations;
    ASSERT_EQ(reference.GetCount(), 2);
    EXPECT_EQ(reference.GetAt(1)->parent, 1);
    EXPECT_EQ(reference.GetAt(1)->child, -1);
    EXPECT_EQ(reference.GetAt(2)->direct, 1);
    CompleteReferencePedigree(family);
    EXPECT_EQ(reference.GetCount(), 2);
    EXPECT_TRUE(ReferenceHoldsRelation(family, -1, 1));
    EXPECT_FALSE(ReferenceHoldsRelation(family, 2, -1));
}
