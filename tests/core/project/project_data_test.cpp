/*
 * Checks the state a default-constructed project starts in, which list each person-list kind
 * number selects, what SetSearchOptions makes of out-of-range inputs, and what Reset clears versus
 * what it keeps. Each test builds its own ProjectData, so nothing is shared between them.
 */
#include "core/project/project_data.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectData, NewProjectDefaults) {
    ProjectData project;
    EXPECT_EQ(project.databases.GetCount(), 0);
    // The active position starts at 1 even with no database held, so GetActiveDatabase gives
    // nullptr until a database is appended at that position.
    EXPECT_EQ(project.active_database, 1);
    EXPECT_EQ(project.GetActiveDatabase(), nullptr);
    EXPECT_EQ(project.GetName(), "Untitled");
    EXPECT_EQ(project.GetVersion(), "3.1.9.2");
    EXPECT_EQ(project.decimals, 10);
    EXPECT_EQ(project.allowed_mismatches, 5);
    EXPECT_EQ(project.lr_threshold, 1.0);
    EXPECT_FALSE(project.IsModified());
    ASSERT_NE(project.GetParameters(), nullptr);
    EXPECT_EQ(project.GetParameters()->max_generations, 3);
    EXPECT_EQ(project.GetParameters()->generation_parameter, 5.0);
}

TEST(ProjectData, PersonListKinds) {
    ProjectData project;
    EXPECT_EQ(project.GetPersonList(1), &project.persons);
    EXPECT_EQ(project.GetPersonList(2), &project.unidentified_persons);
    // Kinds 3 and 6 both select the reference persons, and kind 7, past the known kinds, gives
    // nullptr.
    EXPECT_EQ(project.GetPersonList(3), &project.dvi_reference_persons);
    EXPECT_EQ(project.GetPersonList(4), &project.fs_database);
    EXPECT_EQ(project.GetPersonList(5), &project.fs_profiles);
    EXPECT_EQ(project.GetPersonList(6), &project.dvi_reference_persons);
    EXPECT_EQ(project.GetPersonList(7), nullptr);
    EXPECT_EQ(project.GetPedigreeList(1), &project.dvi_pedigrees);
}

TEST(ProjectData, SearchOptions) {
    ProjectData project;
    // A negative threshold and code come out as 1.0 and 1, while the relation names are taken as
    // given.
    project.SetSearchOptions(-1.0, -1, {"Siblings"});
    EXPECT_EQ(project.lr_threshold, 1.0);
    EXPECT_EQ(project.versus_code, 1);
    EXPECT_EQ(project.relation_names, (std::vector<std::string>{"Siblings"}));
    project.SetSearchOptions(100.0, 4, {});
    EXPECT_EQ(project.lr_threshold, 100.0);
    EXPECT_EQ(project.versus_code, 4);
    EXPECT_TRUE(project.relation_names.empty());
}

TEST(ProjectData, ResetKeepsActivePositionAndModifiedMark) {
    ProjectData project;
    project.databases.Append(new FrequencyDatabase("A"));
    project.databases.Append(new FrequencyDatabase("B"));
    project.active_database = 2;
    project.modified = true;
    project.decimals = 6;
    project.persons.Append(new PersonRecord("P"));
    project.name = "Case";
    project.mode = 2;
    project.GetParameters()->max_generations = 7;
    // Reset empties the lists and restores the name, mode and parameters, but keeps the active
    // position (2 here, with no database left), the modified mark and the decimals.
    project.Reset();
    EXPECT_EQ(project.databases.GetCount(), 0);
    EXPECT_EQ(project.persons.GetCount(), 0);
    EXPECT_EQ(project.active_database, 2);
    EXPECT_EQ(project.GetActiveDatabase(), nullptr);
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(project.decimals, 6);
    EXPECT_EQ(project.name, "Untitled");
    EXPECT_EQ(project.mode, 0);
    EXPECT_EQ(project.GetParameters()->max_generations, 3);
}

}  // namespace
