#include "core/project/pedigree_results.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/project/project_data.h"
#include "project_test_util.h"

using project_test::MakeSystem;
using project_test::Typing;

// Which systems a calculation used: a system counts when it is included and some person of the list
// is typed at it, whether that person keeps its typings in its DNA list or packed (a familial-search
// database element). The packed person's typings are read from a copy, which must outlive the walk.
TEST(CalculatedSystems, PackedAndListedTypingsBothCountAndExcludedSystemsDoNot) {
    ProjectData project;
    auto* db = new FrequencyDatabase("db");
    for (const char* name : {"A", "B", "C", "D"}) db->systems.Append(MakeSystem(name, {{"1", 0.5}, {"2", 0.5}}));
    project.databases.Append(db);
    project.active_database = 1;
    project.databases.GetAt(1)->systems.GetAt(4)->included = false;

    ItemList<PersonRecord> persons;
    auto listed = std::make_unique<PersonRecord>("listed");
    listed->dna.Append(Typing(1, 1, 2));
    persons.Append(std::move(listed));
    auto packed = std::make_unique<PersonRecord>("packed");
    packed->dna.Append(Typing(3, 2, 2));
    packed->dna.Append(Typing(4, 1, 1));
    packed->PackDnaData();
    ASSERT_TRUE(packed->packed);
    persons.Append(std::move(packed));

    EXPECT_EQ(CalculatedSystems(project, persons), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(CountCalculatedSystems(CalculatedSystems(project, persons)), 2);
}
