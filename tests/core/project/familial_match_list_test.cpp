#include "core/project/familial_match_list.h"

#include <gtest/gtest.h>

#include "core/project/person_record.h"
#include "core/project/project_data.h"

namespace {

TEST(FamilialMatchList, RelationshipNamesRoundTripExactly) {
    for (int i = 0; i < kFamilialRelationshipCount; ++i) {
        const auto r = static_cast<FamilialRelationship>(i);
        FamilialRelationship back{};
        ASSERT_TRUE(FamilialRelationshipFromName(FamilialRelationshipName(r), back));
        EXPECT_EQ(back, r);
    }
    FamilialRelationship r{};
    EXPECT_FALSE(FamilialRelationshipFromName("Parent-Child", r));  // the blind-search spelling
    EXPECT_FALSE(FamilialRelationshipFromName("siblings", r));
}

// A list made from two person lists stops being current when either changes, so no position is
// followed into persons it does not name; emptying it says whether it held matches.
TEST(FamilialMatchList, StampsNoticeEditsOfEitherList) {
    ProjectData project;
    ItemList<PersonRecord> database, profiles;
    database.Append(new PersonRecord("C1"));
    database.Append(new PersonRecord("C2"));
    profiles.Append(new PersonRecord("R"));
    FamilialMatchList list;
    EXPECT_FALSE(list.HasSearch());
    FamilialMatch m;
    m.profile = 1;
    m.candidate = 2;
    list.Assign({m}, project, database, profiles, FamilialSearchSettings{});
    EXPECT_TRUE(list.HasSearch());
    EXPECT_TRUE(list.IsCurrentFor(project, database, profiles));

    database.RemoveAt(1);
    EXPECT_FALSE(list.IsCurrentFor(project, database, profiles));
    database.InsertAt(1, new PersonRecord("C1"));
    EXPECT_TRUE(list.IsCurrentFor(project, database, profiles));
    profiles.GetAt(1)->dna.Append(new DnaObservation(1, 1, 2));
    EXPECT_FALSE(list.IsCurrentFor(project, database, profiles));

    EXPECT_TRUE(list.RemoveAll());
    EXPECT_FALSE(list.HasSearch());
    EXPECT_TRUE(list.IsCurrentFor(project, database, profiles));  // nothing left to follow
    EXPECT_FALSE(list.RemoveAll());
}

}  // namespace
