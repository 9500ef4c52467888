/*
 * Tests drive the database editing window headlessly. Each test queues dialog handlers,
 * message-box answers and file-picker results on a HeadlessHost in the order the window will raise
 * them, then runs the window through OpenWindow. Once it returns, the test checks the project's
 * databases, the persons' DNA typings, the engines and the per-system likelihood ratios.
 * MakeFiveSystems builds the usual starting project and AddSecondDatabase adds a differently
 * ordered database to switch to. Each test ends with host.Finish().
 */
#include "database/add_database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "database_test_util.h"
#include "resources/database_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace database_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using Strings = std::vector<std::string>;

// Runs the window on a fresh CAddDatabase with default mutation settings and returns its result.
// The tests pass the active database's 1-based number as n to edit it, or 0 to get the "New
// database" mode.
int OpenWindow(ProjectData& project, int n) {
    CAddDatabase window;
    return CAddDatabase::RunForDatabase(&project, DefaultMutationSettings{}, n, &window);
}

// Reads column 0 of every row from top to bottom, so the result is the marker names in displayed
// order.
Strings Markers(Driver& d) {
    Strings out;
    for (int r = 0; r < d.row_count(res::IDC_DB_SYSTEMS); ++r) out.push_back(d.cell(res::IDC_DB_SYSTEMS, r, 0));
    return out;
}

// Flattens each observation to {system, allele1, allele2}. Systems are 1-based and alleles are
// 1-based indices into the system's allele list, so {1, 1, 2} on S0 means 10/11.
std::vector<std::vector<int>> Typings(const PersonRecord& p) {
    std::vector<std::vector<int>> out;
    for (const DnaObservation& o : p.dna) out.push_back({o.system, o.allele1, o.allele2});
    return out;
}

// Five systems S0..S4 of alleles 10, 11, 12; parent and child typed at every one.
std::unique_ptr<ProjectData> MakeFiveSystems() {
    // Alleles "10", "11" and "12" get indices 1, 2 and 3 in the typings below.
    std::vector<AlleleSystem*> systems;
    for (int s = 0; s < 5; ++s)
        systems.push_back(MakeSystem("S" + std::to_string(s), {{"10", 0.2}, {"11", 0.3}, {"12", 0.5}}));
    auto project = MakeProject(systems);
    AddPerson(*project, "Parent", 1, {{1, 1, 2}, {2, 1, 1}, {3, 2, 3}, {4, 3, 3}, {5, 1, 3}});
    AddPerson(*project, "Child", 0, {{1, 1, 1}, {2, 1, 2}, {3, 3, 3}, {4, 2, 3}, {5, 3, 3}});
    AddPedigree(*project, "Parent and child", {{0, 1}});
    AddPedigree(*project, "Unrelated", {});
    Mirror(*project);
    return project;
}

// A second database "DB2" holding S2 and S0 (in that order) and a system of its own.
void AddSecondDatabase(ProjectData& project) {
    // DB2 shares S0 and S2 but in reverse order, so a switch must renumber the kept typings, and
    // T9 has no typings at all.
    auto* db = new FrequencyDatabase("DB2");
    db->systems.Append(MakeSystem("S2", {{"10", 0.4}, {"11", 0.4}, {"12", 0.2}}));
    db->systems.Append(MakeSystem("S0", {{"10", 0.5}, {"11", 0.25}, {"12", 0.25}}));
    db->systems.Append(MakeSystem("T9", {{"5", 0.5}, {"6", 0.5}}));
    project.databases.Append(db);
}

TEST(AddDatabase, ListsTheSystemsWithADropoutColumnOnlyWhenNeeded) {
    HeadlessHost host;
    auto project = MakeFiveSystems();
    // Position 2 in the 1-based list is S1, which appears as row 1 in the window.
    AlleleSystem& s1 = *project->GetActiveSystems()->GetAt(2);
    s1.female_rate = 0.001;
    s1.male_rate = 0.0025;
    s1.male_model = 3;
    host.script().dialog("Edit database", [](Driver& d) {
        EXPECT_EQ(d.text(res::IDC_DB_NAME), "DB");
        EXPECT_EQ(d.items(res::IDC_DB_COMBO), (Strings{"DB", "Add new..."}));
        EXPECT_EQ(d.selection(res::IDC_DB_COMBO), 0);
        EXPECT_EQ(d.column_titles(res::IDC_DB_SYSTEMS),
                  (Strings{"Marker", "Number of alleles", "Mutation rates", "Mutation models"}));
        EXPECT_EQ(Markers(d), (Strings{"S0", "S1", "S2", "S3", "S4"}));
        EXPECT_EQ(d.cell(res::IDC_DB_SYSTEMS, 1, 1), "3");
        EXPECT_EQ(d.cell(res::IDC_DB_SYSTEMS, 1, 2), "Female: 0.001; Male: 0.0025");
        EXPECT_EQ(d.cell(res::IDC_DB_SYSTEMS, 1, 3), "Female: 1; Male: 3");
        d.click(res::IDC_DB_CLOSE);
    });
    OpenWindow(*project, 1);
    // Dropout is set between the two openings. A nonzero value on S2 alone makes the fifth column
    // appear, and every other row then shows 0 in it.
    project->GetActiveSystems()->GetAt(3)->dropout_probability = 0.05;
    host.script().dialog("Edit database", [](Driver& d) {
        EXPECT_EQ(d.column_titles(res::IDC_DB_SYSTEMS).back(), "P(Dropout)");
        EXPECT_EQ(d.cell(res::IDC_DB_SYSTEMS, 2, 4), "0.05");
        EXPECT_EQ(d.cell(res::IDC_DB_SYSTEMS, 0, 4), "0");
        // Closing the window any other way than the Close button makes OpenWindow return kClosed.
        d.close();
    });
    EXPECT_EQ(OpenWindow(*project, 1), CAddDatabase::kClosed);
    host.Finish();
}

TEST(AddDatabase, RemovingSeveralSystemsKeepsPositionsInLine) {
    HeadlessHost host;
    auto project = MakeFiveSystems();
    host.script().dialog("Edit database", [](Driver& d) {
        // Rows 1, 3 and 4 (S1, S3, S4) are selected together and removed in one click. The
        // survivors must keep their own names and typings.
        d.row_click(res::IDC_DB_SYSTEMS, 1);
        d.extend_click(res::IDC_DB_SYSTEMS, 3);
        d.extend_click(res::IDC_DB_SYSTEMS, 4);
        d.click(res::IDC_DB_REMOVE_SYSTEM);
        EXPECT_EQ(Markers(d), (Strings{"S0", "S2"}));
        // Nothing is selected now, so this click raises the scripted "No Allele system to remove"
        // error.
        d.click(res::IDC_DB_REMOVE_SYSTEM);
        d.click(res::IDC_DB_CLOSE);
    });
    host.script().message("No Allele system to remove").expect_caption("Error").answer(ui::IDOK);
    OpenWindow(*project, 1);
    EXPECT_EQ(project->GetActiveSystems()->GetCount(), 2);
    // Parent's S2 typing {3, 2, 3} is renumbered to system 2 once S1 is gone.
    EXPECT_EQ(Typings(*project->persons.GetAt(1)), (std::vector<std::vector<int>>{{1, 1, 2}, {2, 2, 3}}));
    EXPECT_EQ(Typings(*project->persons.GetAt(2)), (std::vector<std::vector<int>>{{1, 1, 1}, {2, 3, 3}}));
    EXPECT_EQ(project->GetEngine(0)->system_count, 2);
    EXPECT_EQ(project->GetEngine(1)->system_count, 2);
    // S0: parent 10/11, child 10/10: LR = 1 / (2 p10); S2: parent 11/12, child 12/12: 1 / (2 p12).
    EXPECT_NEAR(CaseLr(*project, 0), 1 / (2 * 0.2), 1e-12);
    // The S2 case uses p12 = 0.5, giving 1 / 1.0 = 1.
    EXPECT_NEAR(CaseLr(*project, 1), 1 / (2 * 0.5), 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

TEST(AddDatabase, SwitchingAndCreatingDatabases) {
    HeadlessHost host;
    auto project = MakeFiveSystems();
    AddSecondDatabase(*project);
    host.script().dialog("Edit database", [](Driver& d) {
        // Each refused change puts the selection back on the current database, index 0.
        d.select(res::IDC_DB_COMBO, 2);  // "Add new...", answered No
        EXPECT_EQ(d.selection(res::IDC_DB_COMBO), 0);
        d.select(res::IDC_DB_COMBO, 1);  // DB2, answered No
        EXPECT_EQ(d.selection(res::IDC_DB_COMBO), 0);
        d.select(res::IDC_DB_COMBO, 1);  // DB2, answered Yes
        EXPECT_EQ(d.text(res::IDC_DB_NAME), "DB2");
        EXPECT_EQ(d.selection(res::IDC_DB_COMBO), 1);
        EXPECT_EQ(Markers(d), (Strings{"S2", "S0", "T9"}));
        d.click(res::IDC_DB_CLOSE);
    });
    host.script()
        .message("Create new database? (Any case specific DNA data will not be preserved)")
        .expect_caption("Confirm")
        .answer(ui::IDNO);
    const std::string switch_question =
        "Switch database? (Case specific DNA data with systems not in the new database will be removed)";
    host.script().message(switch_question).expect_caption("Confirm").answer(ui::IDNO);
    host.script().message(switch_question).answer(ui::IDYES);
    // The three scripted answers are used in order: No to creating, No to the first switch, Yes to
    // the second.
    OpenWindow(*project, 1);
    EXPECT_EQ(project->active_database, 2);
    // S2 is now system 1 and S0 system 2; the typings of the other systems are gone.
    EXPECT_EQ(Typings(*project->persons.GetAt(1)), (std::vector<std::vector<int>>{{2, 1, 2}, {1, 2, 3}}));
    // S2: parent 11/12, child 12/12 with p12 = 0.2; S0: parent 10/11, child 10/10 with p10 = 0.5.
    EXPECT_NEAR(CaseLr(*project, 0), 1 / (2 * 0.2), 1e-12);
    EXPECT_NEAR(CaseLr(*project, 1), 1 / (2 * 0.5), 1e-12);
    // T9 has no typings, so its ratio stays at 1.
    EXPECT_EQ(CaseLr(*project, 2), 1.0);

    host.script().dialog("Edit database", [](Driver& d) {
        // The new database is inserted ahead of "Add new..." and becomes the shown one, with no
        // systems.
        d.select(res::IDC_DB_COMBO, 2);  // "Add new...", Yes
        EXPECT_EQ(d.text(res::IDC_DB_NAME), "Untitled database");
        EXPECT_EQ(d.items(res::IDC_DB_COMBO), (Strings{"DB", "DB2", "Untitled database", "Add new..."}));
        EXPECT_EQ(d.row_count(res::IDC_DB_SYSTEMS), 0);
        // With no systems, the mutations button raises the "Create an allele system first" error.
        d.click(res::IDC_DB_MUTATIONS);
        d.click(res::IDC_DB_CLOSE);
    });
    host.script().message("Create new database? (Any case specific DNA data will not be preserved)").answer(ui::IDYES);
    host.script().message("Create an allele system first").expect_caption("Error").answer(ui::IDOK);
    // Passes 2 because the previous run left DB2 active.
    OpenWindow(*project, 2);
    EXPECT_EQ(project->active_database, 3);
    // Creating a new database dropped every typing, and the engines now hold no systems.
    EXPECT_TRUE(project->persons.GetAt(1)->dna.IsEmpty());
    EXPECT_EQ(project->GetEngine(0)->system_count, 0);
    host.Finish();
}

TEST(AddDatabase, RemovingTheOnlyDatabaseLeavesAnEmptyOne) {
    HeadlessHost host;
    auto project = MakeFiveSystems();
    host.script().dialog("Edit database", [](Driver& d) {
        // The first removal is refused, so DB stays. The second is accepted, and because it was
        // the only database, an empty placeholder takes its place.
        d.click(res::IDC_DB_REMOVE_DATABASE);
        EXPECT_EQ(d.items(res::IDC_DB_COMBO), (Strings{"DB", "Add new..."}));
        d.click(res::IDC_DB_REMOVE_DATABASE);
        EXPECT_EQ(d.items(res::IDC_DB_COMBO), (Strings{"Untitled database", "Add new..."}));
        EXPECT_EQ(d.text(res::IDC_DB_NAME), "Untitled database");
        EXPECT_EQ(d.row_count(res::IDC_DB_SYSTEMS), 0);
        d.click(res::IDC_DB_CLOSE);
    });
    const std::string question = "Remove database? (Any case specific DNA data will be removed)";
    host.script().message(question).expect_caption("Confirm").answer(ui::IDNO);
    host.script().message(question).answer(ui::IDYES);
    OpenWindow(*project, 1);
    ASSERT_EQ(project->databases.GetCount(), 1);
    EXPECT_EQ(project->databases.GetAt(1)->name, "Untitled database");
    EXPECT_EQ(project->active_database, 1);
    // Removing the database cleared both persons' DNA.
    EXPECT_TRUE(project->persons.GetAt(1)->dna.IsEmpty());
    EXPECT_TRUE(project->persons.GetAt(2)->dna.IsEmpty());
    EXPECT_EQ(project->GetEngine(0)->system_count, 0);
    host.Finish();
}

TEST(AddDatabase, AfterASwitchEditsAddressTheNewEngines) {
    HeadlessHost host;
    auto project = MakeFiveSystems();
    AddSecondDatabase(*project);
    host.script().dialog("Edit database", [](Driver& d) {
        // Switches to DB2 first, so the later remove, add and edit calls act on DB2's systems and
        // must reach the rebuilt engines.
        d.select(res::IDC_DB_COMBO, 1);
        d.row_click(res::IDC_DB_SYSTEMS, 2);  // T9
        d.click(res::IDC_DB_REMOVE_SYSTEM);
        // Opens the "New Marker" dialog scripted below, which saves N1 with two alleles at 0.5
        // each.
        d.click(res::IDC_DB_ADD);
        EXPECT_EQ(Markers(d), (Strings{"S2", "S0", "N1"}));
        d.row_click(res::IDC_DB_SYSTEMS, 0);
        // Row 0 is S2 in DB2's order.
        d.click(res::IDC_DB_EDIT);
        d.click(res::IDC_DB_CLOSE);
    });
    host.script().message("Switch database? (Case specific DNA data with systems not in the new database will be "
                          "removed)")
        .answer(ui::IDYES);
    host.script().dialog("New Marker", [](Driver& d) {
        d.type(res::IDC_SYS_NAME, "N1");
        d.type(res::IDC_SYS_ALLELE, "1");
        d.type(res::IDC_SYS_FREQUENCY, "0.5");
        d.click(res::IDC_SYS_ADD);
        d.type(res::IDC_SYS_ALLELE, "2");
        d.type(res::IDC_SYS_FREQUENCY, "0.5");
        d.click(res::IDC_SYS_ADD);
        d.click(res::IDC_SYS_SAVE);
    });
    host.script().dialog("Edit Marker", [](Driver& d) {
        EXPECT_EQ(d.text(res::IDC_SYS_NAME), "S2");
        d.row_click(res::IDC_SYS_ALLELES, 2);  // 12, which both carry
        // The double-click loads allele 12 into the fields. Re-adding it at 0.6 gives 0.4 + 0.4 +
        // 0.6 = 1.4, which triggers the scale prompt.
        d.double_click(res::IDC_SYS_ALLELES, 2);
        d.type(res::IDC_SYS_FREQUENCY, "0.6");
        d.click(res::IDC_SYS_ADD);
        d.click(res::IDC_SYS_SAVE);
    });
    host.script().message("Allele frequencies sum to 1.4! Do you want to scale?").answer(ui::IDYES);
    OpenWindow(*project, 1);
    // The three systems are S2, S0 and N1, in both engines.
    EXPECT_EQ(project->GetEngine(0)->system_count, 3);
    EXPECT_EQ(project->GetEngine(1)->system_count, 3);
    // Index 2 is N1, which has two alleles.
    EXPECT_EQ(project->GetEngine(0)->allele_counts[2], 2);
    // S2 scaled to 0.4, 0.4, 0.6 over 1.4: parent 11/12, child 12/12 gives 1 / (2 p12), p12 = 0.6 / 1.4
    // held as a project file gives it back.
    EXPECT_NEAR(CaseLr(*project, 0), 1 / (2 * 0.4285714286), 1e-12);
    EXPECT_TRUE(SameAsFreshBuild(*project));
    host.Finish();
}

TEST(AddDatabase, RenameMarksTheProjectModified) {
    HeadlessHost host;
    auto project = MakeFiveSystems();
    // Cleared so that only the rename can set the modified flag again.
    project->modified = false;
    host.script().dialog("Edit database", [&](Driver& d) {
        EXPECT_FALSE(project->IsModified());  // opening is no edit
        d.type(res::IDC_DB_NAME, "Norway");
        // Typing changes the database name at once, while the combo keeps its old text until it is
        // refilled.
        EXPECT_EQ(project->databases.GetAt(1)->name, "Norway");
        EXPECT_EQ(d.items(res::IDC_DB_COMBO).front(), "DB");  // shown after the next refill
        // No row is selected, so this raises the "No allele system to edit" error.
        d.click(res::IDC_DB_EDIT);
        d.click(res::IDC_DB_CLOSE);
    });
    host.script().message("No allele system to edit").expect_caption("Error").answer(ui::IDOK);
    OpenWindow(*project, 1);
    EXPECT_TRUE(project->IsModified());
    host.Finish();
}

TEST(AddDatabase, NewModeAppendsADatabase) {
    HeadlessHost host;
    // The project starts with no databases, and n = 0 opens the window in "New database" mode.
    ProjectData project;
    host.script().dialog("New database", [](Driver& d) {
        EXPECT_EQ(d.text(res::IDC_DB_NAME), "Enter name...");
        // The placeholder name is listed as the pending entry ahead of "Add new...".
        EXPECT_EQ(d.items(res::IDC_DB_COMBO), (Strings{"Enter name...", "Add new..."}));
        d.type(res::IDC_DB_NAME, "Local");
        d.click(res::IDC_DB_CLOSE);
    });
    OpenWindow(project, 0);
    ASSERT_EQ(project.databases.GetCount(), 1);
    // Databases are numbered from 1, so the appended one is at position 1.
    EXPECT_EQ(project.databases.GetAt(1)->name, "Local");
    host.Finish();
}

TEST(AddDatabase, ExportAndImportThroughTheWindow) {
    const std::string path = testing::TempDir() + "exported_database.txt";
    HeadlessHost host;
    auto project = MakeFiveSystems();
    host.script().dialog("Edit database", [](Driver& d) {
        // The first export meets a cancelled file picker. The second writes to path.
        d.click(res::IDC_DB_EXPORT);
        d.click(res::IDC_DB_EXPORT);
        d.click(res::IDC_DB_CLOSE);
    });
    host.script().file().cancel();
    host.script().file().choose(path);
    OpenWindow(*project, 1);

    ProjectData other;
    // The target project holds one empty active database, which the import fills.
    other.databases.Append(new FrequencyDatabase("Empty"));
    other.active_database = 1;
    host.script().dialog("Edit database", [](Driver& d) {
        // Importing the exported file reproduces the five systems in their original order.
        d.click(res::IDC_DB_IMPORT);
        EXPECT_EQ(Markers(d), (Strings{"S0", "S1", "S2", "S3", "S4"}));
        d.click(res::IDC_DB_CLOSE);
    });
    host.script().file().choose(path);
    OpenWindow(other, 1);
    // Both engines are rebuilt with the imported systems.
    EXPECT_EQ(other.GetEngine(0)->system_count, 5);
    EXPECT_EQ(other.GetEngine(1)->system_count, 5);
    // Deletes the temporary export file.
    std::remove(path.c_str());
    host.Finish();
}

}  // namespace
