// The familial-searching database page, options page, sample finder and known contributors as a
// user works them, over the small two-marker database of the hand formulas.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "file_test_support.h"
#include "resources/case_templates.h"
#include "resources/familial_templates.h"
#include "resources/search_templates.h"
#include "search/search_checks.h"
#include "search/familial_database_dlg.h"
#include "search/familial_options_dlg.h"
#include "search/familial_person_support.h"
#include "search/known_contributors_dlg.h"
#include "search/sample_find_dlg.h"
#include "search_test_support.h"
#include "ui/headless/headless_host.h"

using namespace res;
using test_files::ReadFile;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

namespace {

const std::string kMatchesDropped = kFamilialMatchesClearedNotice;

// M1 alleles 1-4, M2 alleles 1-3, no case persons.
std::unique_ptr<ProjectData> Project() {
    return search_test::MakeProject({{"M1", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                                     {"M2", {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}}}});
}

// A person of the list with the given typings {system, allele positions...}; packed when asked.
PersonRecord& Add(ItemList<PersonRecord>& list, const std::string& name, int sex,
                  const std::vector<std::vector<int>>& typings = {}, bool packed = false) {
    auto* person = new PersonRecord(name);
    person->sex = sex;
    for (const auto& t : typings) {
        auto* obs = new DnaObservation(t[0], t[1], t.size() > 2 ? t[2] : 0);
        obs->SetAlleles(std::vector<int>(t.begin() + 1, t.end()));
        person->dna.Append(obs);
    }
    if (packed) person->PackDnaData();
    list.Append(person);
    return *person;
}

// A search's one match over the project's lists as they are.
void AddMatch(ProjectData& project) {
    FamilialMatch match;
    match.profile = 1;
    match.candidate = 1;
    project.fs_matches.Assign({match}, project, project.fs_database, project.fs_profiles, {});
}

std::string TempPath(const std::string& name) { return test_files::FreshTempPath("genarium_familial_" + name).string(); }

int RunDatabasePage(ProjectData& project, CDatabaseSearchImportDlg& page) {
    page.RunPage(&project, &project.fs_database, &project.databases, nullptr);
    return page.WizardResult();
}

int RunOptionsPage(ProjectData& project, CDatabaseSearchProfileDlg& page) {
    page.RunPage(&project, &project.fs_profiles, &project.databases, nullptr);
    return page.WizardResult();
}

std::vector<std::string> Column(Driver& d, int id, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < d.row_count(id); ++r) out.push_back(d.cell(id, r, column));
    return out;
}

}  // namespace

// ---- Database page ----

TEST(FamilialDatabasePage, ListsPackedPersonsWithTheirDnaAndAddsPersons) {
    HeadlessHost host;
    auto project = Project();
    Add(project->fs_database, "D1", 1, {{1, 1, 1}, {2, 0, 3}});
    Add(project->fs_database, "D2", 0);
    Add(project->fs_database, "D3", 0, {{1, 1, 2, 3}});
    project->fs_database.GetAt(3)->category = "Arrestee";
    CDatabaseSearchImportDlg page;
    host.script().dialog("Familial searching - Import database", [](Driver& d) {
        EXPECT_EQ(d.column_titles(IDC_FSDB_LIST), (std::vector<std::string>{"ID", "Gender", "Category", "DNA data"}));
        EXPECT_EQ(Column(d, IDC_FSDB_LIST, 0), (std::vector<std::string>{"D1", "D2", "D3 (Mixture)"}));
        EXPECT_EQ(Column(d, IDC_FSDB_LIST, 1), (std::vector<std::string>{"Male", "Female", "Female"}));
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 0, 3), "M1: 1,1; M2: 0, 3; ");
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 1, 3), "None");
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 2, 3), "M1: 1,2,3; ");
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 2, 2), "Arrestee");
        EXPECT_EQ(d.text(IDC_FSDB_SIZE), "Database size: 3");
        EXPECT_EQ(d.checked(IDC_FSDB_MALE), 1);
        // The untouched name box and a blank name are refused; a name is added and the mixture
        // box goes back to clear.
        d.click(IDC_FSDB_MIXTURE);
        d.click(IDC_FSDB_ADD);
        d.type(IDC_FSDB_NAME, "   ");
        d.click(IDC_FSDB_ADD);
        EXPECT_EQ(d.row_count(IDC_FSDB_LIST), 3);
        d.type(IDC_FSDB_NAME, "D4");
        d.click(IDC_FSDB_ADD);
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 3, 0), "D4 (Mixture)");
        EXPECT_EQ(d.checked(IDC_FSDB_MIXTURE), 0);
        EXPECT_EQ(d.text(IDC_FSDB_NAME), "Enter name...");
        // Edit Person, clear the mixture box, Change: the flag goes; a mixture typing still shows.
        d.row_click(IDC_FSDB_LIST, 2);
        d.click(IDC_FSDB_EDIT_PERSON);
        EXPECT_EQ(d.text(IDC_FSDB_ADD), "Change");
        EXPECT_EQ(d.text(IDC_FSDB_NAME), "D3");
        d.type(IDC_FSDB_NAME, "D3b");
        d.click(IDC_FSDB_MALE);
        d.click(IDC_FSDB_ADD);
        EXPECT_EQ(d.text(IDC_FSDB_ADD), "Add");
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 2, 0), "D3b (Mixture)");
        EXPECT_EQ(d.text(IDC_FSDB_SIZE), "Database size: 4");
        d.click(IDC_FSDB_NEXT);
    })
        .message("Please enter a name for the person").expect_caption("Error").answer(ui::IDOK)
        .message("Please enter a name for the person").expect_caption("Error").answer(ui::IDOK);
    EXPECT_EQ(RunDatabasePage(*project, page), 1);
    for (const PersonRecord& person : project->fs_database) EXPECT_TRUE(person.packed) << person.name;
    EXPECT_EQ(project->fs_database.GetAt(1)->packed_entries.ToVectors(), (std::vector<std::vector<int>>{{1, 1, 1}, {2, 0, 3}}));
    EXPECT_TRUE(project->fs_database.GetAt(4)->mixture);
    EXPECT_EQ(project->fs_database.GetAt(3)->sex, 1);
    host.Finish();
}

TEST(FamilialDatabasePage, ShowsFiveHundredMoreAtEachClickAndSizesTheDnaColumn) {
    HeadlessHost host;
    auto project = Project();
    for (int i = 1; i <= 1200; ++i) Add(project->fs_database, "P" + std::to_string(i), 0, {{1, 1, 2}});
    CDatabaseSearchImportDlg page;
    host.script().dialog("Familial searching - Import database", [&](Driver& d) {
        ui::ListView list = d.dialog().GetListView(IDC_FSDB_LIST);
        EXPECT_EQ(list.GetColumnWidth(3), 189);
        EXPECT_EQ(d.row_count(IDC_FSDB_LIST), 501);
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 500, 0), "Display more...");
        d.row_click(IDC_FSDB_LIST, 500);
        EXPECT_EQ(d.row_count(IDC_FSDB_LIST), 1001);
        d.row_click(IDC_FSDB_LIST, 1000);
        EXPECT_EQ(d.row_count(IDC_FSDB_LIST), 1200);
        EXPECT_EQ(d.cell(IDC_FSDB_LIST, 1199, 0), "P1200");
        d.click(IDC_FSDB_CLOSE);
    });
    EXPECT_EQ(RunDatabasePage(*project, page), 0);

    // Sixteen typed systems give a column 16 x 80 wide; exactly 500 persons show no extra row.
    auto wide = search_test::RandomProject(16, 4, 7);
    for (int i = 1; i <= 500; ++i) Add(wide->fs_database, "W" + std::to_string(i), 0);
    std::vector<std::vector<int>> typings;
    for (int s = 1; s <= 16; ++s) typings.push_back({s, 1, 2});
    Add(wide->fs_database, "Typed", 1, typings);
    wide->fs_database.RemoveAt(1);
    CDatabaseSearchImportDlg second;
    host.script().dialog("Familial searching - Import database", [](Driver& d) {
        EXPECT_EQ(d.dialog().GetListView(IDC_FSDB_LIST).GetColumnWidth(3), 1280);
        EXPECT_EQ(d.row_count(IDC_FSDB_LIST), 500);
        d.close();
    });
    RunDatabasePage(*wide, second);
    host.Finish();
}

TEST(FamilialDatabasePage, EditDnaOfAPackedPersonReachesItsStoredTypings) {
    HeadlessHost host;
    auto project = Project();
    Add(project->fs_database, "D1", 1, {{1, 1, 3}}, true);
    AddMatch(*project);
    CDatabaseSearchImportDlg page;
    host.script()
        .dialog("Familial searching - Import database",
                [](Driver& d) {
                    d.row_click(IDC_FSDB_LIST, 0);
                    d.click(IDC_FSDB_EDIT_DNA);
                    EXPECT_EQ(d.cell(IDC_FSDB_LIST, 0, 3), "M2: 2,3; ");
                    d.close();
                })
        .dialog("Add/Edit DNA data", [](Driver& d) {
            ASSERT_EQ(d.row_count(IDC_DNA_LIST), 1);  // the packed typing is shown
            d.select(IDC_DNA_SYSTEM, 1);              // M2, in the mixture slots
            d.select(IDC_DNA_ALLELE1, 1);
            d.select(IDC_DNA_ALLELE2, 2);
            d.select(IDC_DNA_ALLELE1, 2);
            d.select(IDC_DNA_ALLELE2, 3);
            d.click(IDC_DNA_ADD);
            d.row_click(IDC_DNA_LIST, 0);
            d.click(IDC_DNA_REMOVE);                  // M1 goes
            d.click(IDC_DNA_CLOSE);
        })
        .message(kMatchesDropped).expect_caption("Notification").answer(ui::IDOK);
    RunDatabasePage(*project, page);
    const PersonRecord& person = *project->fs_database.GetAt(1);
    EXPECT_TRUE(person.packed);
    EXPECT_TRUE(person.dna.IsEmpty());
    EXPECT_EQ(person.packed_entries.ToVectors(), (std::vector<std::vector<int>>{{2, 2, 3}}));
    EXPECT_TRUE(project->fs_matches.IsEmpty());  // they were scored on the old typings
    host.Finish();
}

TEST(FamilialDatabasePage, AnAddedPersonIsTypedAgainstTheActiveDatabase) {
    HeadlessHost host;
    auto project = Project();
    // An empty first database, the searched one second and active.
    project->databases.InsertAt(1, new FrequencyDatabase("Empty"));
    project->active_database = 2;
    CDatabaseSearchImportDlg page;
    host.script()
        .dialog("Familial searching - Import database",
                [](Driver& d) {
                    d.type(IDC_FSDB_NAME, "New");
                    d.click(IDC_FSDB_ADD);
                    d.row_click(IDC_FSDB_LIST, 0);
                    d.click(IDC_FSDB_EDIT_DNA);
                    d.close();
                })
        .dialog("Add/Edit DNA data", [](Driver& d) {
            EXPECT_EQ(d.items(IDC_DNA_SYSTEM), (std::vector<std::string>{"Select system...", "M1", "M2"}));
            d.click(IDC_DNA_CLOSE);
        });
    RunDatabasePage(*project, page);
    EXPECT_EQ(project->fs_database.GetAt(1)->database, 2);
    host.Finish();
}

TEST(FamilialDatabasePage, RemoveDeletesTheSelectedPersonsAndTheMatchesThatNamedPositions) {
    HeadlessHost host;
    auto project = Project();
    for (const char* name : {"D1", "D2", "D3", "D4"}) Add(project->fs_database, name, 0);
    AddMatch(*project);
    CDatabaseSearchImportDlg page;
    host.script()
        .dialog("Familial searching - Import database",
                [&](Driver& d) {
                    d.click(IDC_FSDB_REMOVE);
                    d.click(IDC_FSDB_EDIT_PERSON);
                    d.click(IDC_FSDB_EDIT_DNA);
                    d.row_click(IDC_FSDB_LIST, 0);
                    d.extend_click(IDC_FSDB_LIST, 2);
                    d.click(IDC_FSDB_REMOVE);
                    EXPECT_EQ(Column(d, IDC_FSDB_LIST, 0), (std::vector<std::string>{"D2", "D4"}));
                    EXPECT_EQ(d.text(IDC_FSDB_SIZE), "Database size: 2");
                    d.close();
                })
        .message("No profile(s) selected").expect_caption("Error").answer(ui::IDOK)
        .message("Select person to edit").expect_caption("Error").answer(ui::IDOK)
        .message("Add/Select person first").expect_caption("Error").answer(ui::IDOK)
        .message(kMatchesDropped).expect_caption("Notification").answer(ui::IDOK);
    RunDatabasePage(*project, page);
    EXPECT_EQ(project->fs_database.GetCount(), 2);
    EXPECT_TRUE(project->fs_matches.IsEmpty());
    host.Finish();
}

TEST(FamilialDatabasePage, FindWithAnEmptyDatabaseOnlyShowsTheNotice) {
    HeadlessHost host;
    auto project = Project();
    CDatabaseSearchImportDlg page;
    host.script()
        .dialog("Familial searching - Import database", [](Driver& d) { d.click(IDC_FSDB_FIND); d.close(); })
        .message("Feature is not implemented yet. Will appear in version 3.2").answer(ui::IDOK);
    RunDatabasePage(*project, page);
    host.Finish();
}

// ---- Find sample ----

class FindSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        project = Project();
        for (const char* name : {"A12x", "b21", "B12", "C1-2", "d120"})
            Add(project->fs_database, name, name[0] == 'b' ? 1 : 0, {{1, 1, 2}}, true);
    }
    void Run() {
        CFindSampleDlg find(project.get(), &project->fs_database, &project->fs_profiles);
        find.DoModal();
    }
    std::vector<std::string> Names(const ItemList<PersonRecord>& list) {
        std::vector<std::string> out;
        for (const PersonRecord& p : list) out.push_back(p.name);
        return out;
    }
    HeadlessHost host;
    std::unique_ptr<ProjectData> project;
};

TEST_F(FindSampleTest, FindsNamesHoldingTheStringCaseSensitivelyAndLeavesTheDatabase) {
    host.script()
        .dialog("Find sample",
                [](Driver& d) {
                    EXPECT_EQ(d.column_titles(IDC_FIND_LIST), (std::vector<std::string>{"Name/ID", "Gender", "Category"}));
                    d.click(IDC_FIND_FIND);
                    d.type(IDC_FIND_STRING, "12");
                    d.click(IDC_FIND_FIND);
                    EXPECT_EQ(Column(d, IDC_FIND_LIST, 0), (std::vector<std::string>{"A12x", "B12", "d120"}));
                    d.type(IDC_FIND_STRING, "b");
                    d.click(IDC_FIND_FIND);
                    EXPECT_EQ(Column(d, IDC_FIND_LIST, 0), (std::vector<std::string>{"b21"}));
                    EXPECT_EQ(d.cell(IDC_FIND_LIST, 0, 1), "Male");
                    d.click(IDC_FIND_CLOSE);
                })
        .message("Search string should be at least one character. Blank searches are not allowed!")
        .answer(ui::IDOK);
    Run();
    EXPECT_EQ(project->fs_database.GetCount(), 5);
    host.Finish();
}

TEST_F(FindSampleTest, MoveTakesOnlyTheMarkedRowAndDropsStaleMatches) {
    AddMatch(*project);
    host.script()
        .dialog("Find sample",
                [](Driver& d) {
                    d.type(IDC_FIND_STRING, "12");
                    d.click(IDC_FIND_FIND);
                    d.row_click(IDC_FIND_LIST, 0);
                    d.extend_click(IDC_FIND_LIST, 2);
                    d.extend_click(IDC_FIND_LIST, 1);  // the selection mark: B12
                    d.click(IDC_FIND_MOVE);
                    EXPECT_EQ(Column(d, IDC_FIND_LIST, 0), (std::vector<std::string>{"A12x", "d120"}));
                    // The remembered positions follow the database: d120 is now person 4.
                    EXPECT_EQ(d.as<CFindSampleDlg>().Found()[1].position, 4);
                    d.row_click(IDC_FIND_LIST, 1);
                    d.click(IDC_FIND_REMOVE);
                    d.row_click(IDC_FIND_LIST, 0);
                    d.click(IDC_FIND_REMOVE);
                    d.click(IDC_FIND_REMOVE);
                    d.click(IDC_FIND_CLOSE);
                })
        .message("Warning: This will move the selected samples out of the database to the profiles to be search "
                 "for. Continue?")
        .expect_caption("Warning")
        .answer(ui::IDYES)
        .message(kMatchesDropped).answer(ui::IDOK)
        .message("Select a search match to remove").answer(ui::IDOK);
    Run();
    EXPECT_EQ(Names(project->fs_database), (std::vector<std::string>{"b21", "C1-2"}));
    ASSERT_EQ(Names(project->fs_profiles), (std::vector<std::string>{"B12"}));
    EXPECT_TRUE(project->fs_profiles.GetAt(1)->packed);  // its DNA stays packed
    EXPECT_TRUE(project->fs_matches.IsEmpty());
    host.Finish();
}

TEST_F(FindSampleTest, CopyMakesIndependentProfilesAndExportWritesTheList) {
    const std::string path = TempPath("find.txt");
    std::filesystem::remove(path);
    project->fs_database.GetAt(3)->category = "Crime scene";
    host.script()
        .dialog("Find sample",
                [](Driver& d) {
                    d.type(IDC_FIND_STRING, "12");
                    d.click(IDC_FIND_FIND);
                    d.click(IDC_FIND_MOVE);  // answered No: nothing happens
                    d.row_click(IDC_FIND_LIST, 0);
                    d.extend_click(IDC_FIND_LIST, 1);
                    d.click(IDC_FIND_COPY);
                    d.type(IDC_FIND_STRING, "C1");
                    d.click(IDC_FIND_FIND);
                    d.type(IDC_FIND_STRING, "B");
                    d.click(IDC_FIND_FIND);
                    d.click(IDC_FIND_EXPORT);
                    d.click(IDC_FIND_CLOSE);
                })
        .message("Warning: This will move the selected samples out of the database to the profiles to be search "
                 "for. Continue?")
        .answer(ui::IDNO)
        .message("Warning: This will make an exact copy of the selected sample(s) to the profiles to be searched "
                 "for. Continue?")
        .answer(ui::IDYES)
        .file().choose(path);
    Run();
    ASSERT_EQ(Names(project->fs_profiles), (std::vector<std::string>{"A12x", "B12"}));
    EXPECT_EQ(project->fs_database.GetCount(), 5);
    PersonRecord& copy = *project->fs_profiles.GetAt(2);
    EXPECT_EQ(copy.category, "Crime scene");
    EXPECT_EQ(copy.packed_entries, project->fs_database.GetAt(3)->packed_entries);
    copy.packed_entries.clear();
    project->fs_profiles.RemoveAt(2);
    EXPECT_EQ(project->fs_database.GetAt(3)->packed_entries.ToVectors(), (std::vector<std::vector<int>>{{1, 1, 2}}));
    EXPECT_EQ(ReadFile(path), "Name/ID\tGender\tCategory\nB12\tFemale\tCrime scene\n");
    std::filesystem::remove(path);
    host.Finish();
}

TEST_F(FindSampleTest, AnExportThatCannotBeWrittenIsReported) {
    host.script()
        .dialog("Find sample",
                [](Driver& d) {
                    d.click(IDC_FIND_EXPORT);  // no matches: no file dialog
                    d.type(IDC_FIND_STRING, "1");
                    d.click(IDC_FIND_FIND);
                    d.click(IDC_FIND_EXPORT);
                    d.click(IDC_FIND_CLOSE);
                })
        .file().choose("/nonexistent-folder/find.txt")
        .message("Failure to open to file, check if file exists and is open elsewhere.\n" +
                 test_files::NoFolderReason("/nonexistent-folder", "find.txt"))
        .answer(ui::IDOK);
    Run();
    host.Finish();
}

// ---- Options page ----

TEST(FamilialOptionsPage, OpensWithTheStoredOptionsAndStoresTheChosenOnesOnNext) {
    HeadlessHost host;
    auto project = Project();
    project->relation_names = {"Parent-Child", "Direct-match"};  // left by a blind search
    project->versus_code = 5;
    project->lr_threshold = 2.5;
    project->GetParameters()->typing_error = 0.01;
    CDatabaseSearchProfileDlg page;
    host.script().dialog("Familial searching - Options", [](Driver& d) {
        EXPECT_EQ(d.selected_rows(IDC_FSP_RELATIONS), std::vector<int>{5});  // only "Direct match"
        EXPECT_EQ(Column(d, IDC_FSP_RELATIONS, 0),
                  (std::vector<std::string>{"Parent-child", "Siblings", "Half-siblings", "Cousins", "Double cousins",
                                            "Direct match"}));
        EXPECT_EQ(d.cell(IDC_FSP_RELATIONS, 4, 1), "k0=0.5625, k1=0.375, k2=0.0625");
        EXPECT_EQ(d.checked(IDC_FSP_COUSINS), 1);
        EXPECT_EQ(d.text(IDC_FSP_THRESHOLD), "2.5");
        EXPECT_EQ(d.text(IDC_FSP_ERROR), "0.01");
        EXPECT_EQ(d.text(IDC_FSP_THETA), "0");
        EXPECT_EQ(d.checked(IDC_FSP_MALE), 1);  // as the page shows it
        EXPECT_EQ(d.checked(IDC_FSP_FEMALE), 0);
        d.row_click(IDC_FSP_RELATIONS, 0);
        d.extend_click(IDC_FSP_RELATIONS, 4);
        d.click(IDC_FSP_SIBLINGS);
        d.type(IDC_FSP_THRESHOLD, "1");
        d.type(IDC_FSP_THETA, "0.03");
        d.type(IDC_FSP_DROPOUT, "0.1");
        d.type(IDC_FSP_ERROR, "0.000");
        d.click(IDC_FSP_NEXT);
    });
    EXPECT_EQ(RunOptionsPage(*project, page), 1);
    EXPECT_EQ(project->relation_names, (std::vector<std::string>{"Parent-child", "Double-cousins"}));
    EXPECT_EQ(project->versus_code, 4);
    EXPECT_EQ(project->lr_threshold, 1.0);
    EXPECT_EQ(project->GetParameters()->theta, 0.03);
    EXPECT_EQ(project->GetParameters()->dropout, 0.1);
    EXPECT_EQ(project->GetParameters()->typing_error, 0.0);
    host.Finish();
}

TEST(FamilialOptionsPage, RefusesBadEntriesWithAMessageAndStoresNothing) {
    HeadlessHost host;
    auto project = Project();
    project->relation_names = {"Siblings"};
    project->lr_threshold = 3.0;
    CDatabaseSearchProfileDlg page;
    host.script()
        .dialog("Familial searching - Options",
                [](Driver& d) {
                    d.type(IDC_FSP_THETA, "1.5");
                    d.row_click(IDC_FSP_RELATIONS, 0);
                    d.click(IDC_FSP_NEXT);
                    EXPECT_FALSE(d.ended());
                    d.type(IDC_FSP_THETA, "1");  // in the range the field names, but the engine refuses it
                    d.click(IDC_FSP_NEXT);
                    EXPECT_FALSE(d.ended());
                    d.type(IDC_FSP_THETA, "0.01");
                    d.type(IDC_FSP_DROPIN, "abc");
                    d.click(IDC_FSP_CLOSE);
                    d.type(IDC_FSP_DROPIN, "0");
                    d.type(IDC_FSP_THRESHOLD, "many");
                    d.click(IDC_FSP_PREV);
                    EXPECT_FALSE(d.ended());
                    d.type(IDC_FSP_THRESHOLD, "-1");  // keeps the stored threshold
                    d.click(IDC_FSP_PREV);
                })
        .message("Theta (Fst) must be a number between 0.0 and 1.0").expect_caption("Error").answer(ui::IDOK)
        .message(kThetaBelowOneMessage).expect_caption("Error").answer(ui::IDOK)
        .message("Dropin parameter must be a number between 0.0 and 1.0").expect_caption("Error").answer(ui::IDOK)
        .message("LR threshold must be a number").expect_caption("Error").answer(ui::IDOK);
    EXPECT_EQ(RunOptionsPage(*project, page), -1);
    EXPECT_EQ(project->lr_threshold, 3.0);
    EXPECT_EQ(project->GetParameters()->theta, 0.01);
    EXPECT_EQ(project->relation_names, (std::vector<std::string>{"Parent-child"}));

    // The close box stores nothing and ends the wizard.
    host.script().dialog("Familial searching - Options", [](Driver& d) {
        d.type(IDC_FSP_THETA, "0.2");
        d.close();
    });
    EXPECT_EQ(RunOptionsPage(*project, page), 0);
    EXPECT_EQ(project->GetParameters()->theta, 0.01);
    host.Finish();
}

TEST(FamilialOptionsPage, AddsRenamesAndRemovesProfiles) {
    HeadlessHost host;
    auto project = Project();
    Add(project->fs_profiles, "R", 1, {{1, 0, 2}, {2, 1, 1}});
    AddMatch(*project);
    CDatabaseSearchProfileDlg page;
    host.script()
        .dialog("Familial searching - Options",
                [](Driver& d) {
                    EXPECT_EQ(d.cell(IDC_FSP_LIST, 0, 2), "M1: 0,2; M2: 1,1; ");
                    EXPECT_EQ(d.dialog().GetListView(IDC_FSP_LIST).GetColumnWidth(2), 189);
                    d.click(IDC_FSP_KNOWN);  // no selection: nothing opens
                    d.click(IDC_FSP_ADD);    // the untouched name box: refused
                    d.type(IDC_FSP_NAME, " ");
                    d.click(IDC_FSP_ADD);    // a blank: refused
                    EXPECT_EQ(d.row_count(IDC_FSP_LIST), 1);
                    d.type(IDC_FSP_NAME, "Second");
                    d.click(IDC_FSP_ADD);    // male: the page opens with Male ticked
                    d.type(IDC_FSP_NAME, "R");
                    d.click(IDC_FSP_ADD);    // refused
                    d.type(IDC_FSP_NAME, "r");
                    d.click(IDC_FSP_MALE);
                    d.click(IDC_FSP_MIXTURE);
                    d.click(IDC_FSP_ADD);
                    EXPECT_EQ(Column(d, IDC_FSP_LIST, 0),
                              (std::vector<std::string>{"R", "Second", "r (Mixture)"}));
                    EXPECT_EQ(Column(d, IDC_FSP_LIST, 1), (std::vector<std::string>{"Male", "Male", "Male"}));
                    EXPECT_EQ(d.cell(IDC_FSP_LIST, 1, 2), "None");
                    // Change mode accepts the profile's own name.
                    d.row_click(IDC_FSP_LIST, 0);
                    d.click(IDC_FSP_EDIT_PERSON);
                    EXPECT_EQ(d.checked(IDC_FSP_MIXTURE), 0);
                    EXPECT_EQ(d.checked(IDC_FSP_MALE), 1);
                    d.click(IDC_FSP_FEMALE);
                    d.click(IDC_FSP_ADD);
                    EXPECT_EQ(d.cell(IDC_FSP_LIST, 0, 1), "Female");
                    d.row_click(IDC_FSP_LIST, 0);
                    d.extend_click(IDC_FSP_LIST, 2);
                    d.click(IDC_FSP_REMOVE);
                    EXPECT_EQ(Column(d, IDC_FSP_LIST, 0), (std::vector<std::string>{"Second"}));
                    d.click(IDC_FSP_REMOVE_ALL);
                    EXPECT_EQ(d.row_count(IDC_FSP_LIST), 0);
                    d.click(IDC_FSP_REMOVE);
                    d.click(IDC_FSP_CLOSE);
                })
        .message("Please enter a name for the person").expect_caption("Error").answer(ui::IDOK)
        .message("Please enter a name for the person").expect_caption("Error").answer(ui::IDOK)
        .message("Name already exists, please choose another one\nThe list holds \"R\".")
        .expect_caption("Error")
        .answer(ui::IDOK)
        .message(kMatchesDropped).answer(ui::IDOK)
        .message("No profiles selected").expect_caption("Error").answer(ui::IDOK);
    EXPECT_EQ(RunOptionsPage(*project, page), 0);
    EXPECT_TRUE(project->fs_profiles.IsEmpty());
    EXPECT_TRUE(project->fs_matches.IsEmpty());
    host.Finish();
}

TEST(FamilialOptionsPage, EditDnaOfAProfileMovedFromTheDatabaseReachesItsTypings) {
    HeadlessHost host;
    auto project = Project();
    Add(project->fs_profiles, "Moved", 1, {{1, 1, 3}}, true);
    CDatabaseSearchProfileDlg page;
    host.script()
        .dialog("Familial searching - Options",
                [](Driver& d) {
                    d.double_click(IDC_FSP_LIST, 0);
                    EXPECT_EQ(d.cell(IDC_FSP_LIST, 0, 2), "None");
                    d.click(IDC_FSP_CLOSE);
                })
        .dialog("Add/Edit DNA data", [](Driver& d) {
            d.row_click(IDC_DNA_LIST, 0);
            d.click(IDC_DNA_REMOVE);
            d.click(IDC_DNA_CLOSE);
        });
    EXPECT_EQ(RunOptionsPage(*project, page), 0);
    const PersonRecord& profile = *project->fs_profiles.GetAt(1);
    EXPECT_TRUE(profile.dna.IsEmpty());
    EXPECT_TRUE(profile.packed_entries.empty());
    host.Finish();
}

// The page opens with Male ticked, as the database page and known contributors do, and a profile
// added without touching Gender is male, as shown.
TEST(FamilialOptionsPage, AddsTheMaleProfileItShowsWithoutTouchingGender) {
    HeadlessHost host;
    auto project = Project();
    CDatabaseSearchProfileDlg page;
    host.script().dialog("Familial searching - Options", [](Driver& d) {
        EXPECT_EQ(d.checked(IDC_FSP_MALE), 1);
        EXPECT_EQ(d.checked(IDC_FSP_FEMALE), 0);
        d.type(IDC_FSP_NAME, "Stain");
        d.click(IDC_FSP_ADD);
        EXPECT_EQ(d.cell(IDC_FSP_LIST, 0, 1), "Male");
        d.click(IDC_FSP_CLOSE);
    });
    RunOptionsPage(*project, page);
    ASSERT_EQ(project->fs_profiles.GetCount(), 1);
    EXPECT_EQ(project->fs_profiles.GetAt(1)->sex, 1);
    host.Finish();
}

// Profiles compare as written (letter case counts), but a name written with its accent apart (e,
// U+0301) is the one written with é: refused as the same name.
TEST(FamilialOptionsPage, AProfileWrittenWithItsAccentApartIsRefusedAsTheSame) {
    HeadlessHost host;
    auto project = Project();
    Add(project->fs_profiles, "Ren\xC3\xA9" "e", 1);
    CDatabaseSearchProfileDlg page;
    host.script()
        .dialog("Familial searching - Options",
                [](Driver& d) {
                    d.type(IDC_FSP_NAME, "Rene\xCC\x81" "e");
                    d.click(IDC_FSP_ADD);  // refused
                    d.type(IDC_FSP_NAME, "RENE\xCC\x81" "E");
                    d.click(IDC_FSP_ADD);
                    d.click(IDC_FSP_CLOSE);
                })
        .message(NameExistsMessage(project->fs_profiles, 1, "Rene\xCC\x81" "e"))
        .expect_caption("Error")
        .answer(ui::IDOK);
    RunOptionsPage(*project, page);
    EXPECT_EQ(NamesOf(project->fs_profiles), (std::vector<std::string>{"Ren\xC3\xA9" "e", "RENE\xCC\x81" "E"}));
    host.Finish();
}

// ---- Known contributors ----

TEST(KnownContributors, AreAddedRenamedRemovedAndShownAgainOnReopening) {
    HeadlessHost host;
    auto project = Project();
    PersonRecord& profile = Add(project->fs_profiles, "Stain", 0, {{1, 1, 2, 3}});
    Add(profile.known_contributors, "Victim", 0, {{1, 0, 2}, {2, 1, 2, 3}});
    CKnownProfilesDlg first(project.get(), &profile, &project->databases, nullptr);
    host.script()
        .dialog("Known contributors",
                [](Driver& d) {
                    EXPECT_EQ(d.column_titles(IDC_KP_LIST), (std::vector<std::string>{"ID", "Gender", "DNA data"}));
                    EXPECT_EQ(d.cell(IDC_KP_LIST, 0, 2), "M1: 0,2; M2: 1,2,3; ");
                    EXPECT_EQ(d.text(IDC_KP_NAME), "Enter name...");
                    d.click(IDC_KP_ADD);  // the untouched name box: refused
                    d.type(IDC_KP_NAME, "  ");
                    d.click(IDC_KP_ADD);  // a blank: refused
                    EXPECT_EQ(d.row_count(IDC_KP_LIST), 1);
                    d.type(IDC_KP_NAME, "Husband");
                    d.click(IDC_KP_ADD);
                    d.type(IDC_KP_NAME, "Husband");
                    d.click(IDC_KP_ADD);  // refused
                    d.type(IDC_KP_NAME, "husband");
                    d.click(IDC_KP_FEMALE);
                    d.click(IDC_KP_ADD);
                    EXPECT_EQ(Column(d, IDC_KP_LIST, 0), (std::vector<std::string>{"Victim", "Husband", "husband"}));
                    EXPECT_EQ(Column(d, IDC_KP_LIST, 1), (std::vector<std::string>{"Female", "Male", "Female"}));
                    EXPECT_EQ(d.cell(IDC_KP_LIST, 1, 2), "None");
                    d.row_click(IDC_KP_LIST, 1);
                    d.click(IDC_KP_EDIT_PERSON);
                    EXPECT_EQ(d.text(IDC_KP_ADD), "Change");
                    d.click(IDC_KP_ADD);  // its own name again
                    EXPECT_EQ(d.text(IDC_KP_ADD), "Add");
                    d.row_click(IDC_KP_LIST, 0);
                    d.click(IDC_KP_REMOVE);
                    EXPECT_EQ(Column(d, IDC_KP_LIST, 0), (std::vector<std::string>{"Husband", "husband"}));
                    d.click(IDC_KP_CLOSE);
                })
        .message("Please enter a name for the person").expect_caption("Error").answer(ui::IDOK)
        .message("Please enter a name for the person").expect_caption("Error").answer(ui::IDOK)
        .message("Name already exists, please choose another one\nThe list holds \"Husband\".")
        .expect_caption("Error")
        .answer(ui::IDOK);
    first.DoModal();
    CKnownProfilesDlg again(project.get(), &profile, &project->databases, nullptr);
    host.script().dialog("Known contributors", [](Driver& d) {
        EXPECT_EQ(Column(d, IDC_KP_LIST, 0), (std::vector<std::string>{"Husband", "husband"}));
        d.click(IDC_KP_EDIT_PERSON);
        d.click(IDC_KP_EDIT_DNA);
        d.close();
    })
        .message("Select person to edit").expect_caption("Error").answer(ui::IDOK)
        .message("Add/Select person first").expect_caption("Error").answer(ui::IDOK);
    again.DoModal();
    host.Finish();
}

TEST(KnownContributors, AContributorWrittenWithItsAccentApartIsRefusedAsTheSame) {
    HeadlessHost host;
    auto project = Project();
    PersonRecord& profile = Add(project->fs_profiles, "Stain", 0);
    Add(profile.known_contributors, "Ren\xC3\xA9" "e", 0);
    CKnownProfilesDlg dialog(project.get(), &profile, &project->databases, nullptr);
    host.script()
        .dialog("Known contributors",
                [](Driver& d) {
                    d.type(IDC_KP_NAME, "Rene\xCC\x81" "e");
                    d.click(IDC_KP_ADD);  // refused
                    d.click(IDC_KP_CLOSE);
                })
        .message(NameExistsMessage(profile.known_contributors, 1, "Rene\xCC\x81" "e"))
        .expect_caption("Error")
        .answer(ui::IDOK);
    dialog.DoModal();
    EXPECT_EQ(NamesOf(profile.known_contributors), (std::vector<std::string>{"Ren\xC3\xA9" "e"}));
    host.Finish();
}

TEST(KnownContributors, ImportReadsADnaTableIntoTheProfilesContributorsOnly) {
    HeadlessHost host;
    auto project = Project();
    Add(project->fs_profiles, "Other", 0);
    PersonRecord& profile = Add(project->fs_profiles, "Stain", 0);
    const std::string path = TempPath("contributors.txt");
    std::ofstream(path) << "Sample id\tM1 1\tM1 2\tM2 1\tM2 2\nK1\t1\t3\t2\t2\nK2\t4\t4\t1\t3\n";
    host.script()
        .dialog("Known contributors",
                [](Driver& d) {
                    d.click(IDC_KP_IMPORT);
                    EXPECT_EQ(Column(d, IDC_KP_LIST, 0), (std::vector<std::string>{"K1", "K2"}));
                    EXPECT_EQ(d.cell(IDC_KP_LIST, 0, 2), "M1: 1,3; M2: 2,2; ");
                    d.row_click(IDC_KP_LIST, 0);
                    d.extend_click(IDC_KP_LIST, 1);
                    d.click(IDC_KP_COMPARE);
                    d.click(IDC_KP_CLOSE);
                })
        .file().choose(path)
        .message("No gender information in file (file genarium_familial_contributors.txt, line 1)").answer(ui::IDOK)
        .dialog("Compare DNA", [](Driver& d) { d.close(); });
    CKnownProfilesDlg dialog(project.get(), &profile, &project->databases, nullptr);
    dialog.DoModal();
    EXPECT_EQ(profile.known_contributors.GetCount(), 2);
    EXPECT_TRUE(project->fs_profiles.GetAt(1)->known_contributors.IsEmpty());
    EXPECT_EQ(project->fs_profiles.GetCount(), 2);
    EXPECT_EQ(project->import_target, nullptr);
    std::filesystem::remove(path);
    host.Finish();
}

TEST(FamilialDatabasePage, AMergeByTheBlindSearchDropsTheFamilialMatches) {
    HeadlessHost host;
    auto project = Project();
    Add(project->fs_database, "D1", 1, {{1, 1, 2}, {2, 1, 3}}, true);
    Add(project->fs_database, "D1 again", 1, {{1, 2, 1}, {2, 1, 3}}, true);
    Add(project->fs_database, "D3", 0, {{1, 4, 4}}, true);
    AddMatch(*project);
    CDatabaseSearchImportDlg page;
    host.script()
        .dialog("Familial searching - Import database",
                [](Driver& d) {
                    d.click(IDC_FSDB_BLIND_SEARCH);
                    EXPECT_EQ(Column(d, IDC_FSDB_LIST, 0), (std::vector<std::string>{"Merged", "D3"}));
                    d.close();
                })
        .dialog("Blind search",
                [](Driver& d) {
                    d.click(IDC_SCAN_NEW_SEARCH);
                    d.row_click(IDC_SCAN_MATCHES, 0);
                    d.click(IDC_SCAN_MERGE);
                    d.click(IDC_SCAN_CLOSE);
                })
        .dialog("New search",
                [](Driver& d) {
                    d.row_click(IDC_NEW_SEARCH_RELATIONS, 3);  // Direct-match
                    d.type(IDC_NEW_SEARCH_THRESHOLD, "1");
                    d.click(IDC_NEW_SEARCH_SEARCH);
                })
        .dialog("Merge samples",
                [](Driver& d) {
                    d.type(IDC_MERGE_NAME, "Merged");
                    d.click(IDC_MERGE_MERGE);
                })
        .message(kMatchesDropped).expect_caption("Notification").answer(ui::IDOK);
    RunDatabasePage(*project, page);
    EXPECT_EQ(project->fs_database.GetCount(), 2);
    EXPECT_TRUE(project->fs_matches.IsEmpty());

    // A blind search that changes nothing keeps them.
    AddMatch(*project);
    host.script()
        .dialog("Familial searching - Import database",
                [](Driver& d) {
                    d.click(IDC_FSDB_BLIND_SEARCH);
                    d.close();
                })
        .dialog("Blind search", [](Driver& d) { d.click(IDC_SCAN_CLOSE); });
    RunDatabasePage(*project, page);
    EXPECT_EQ(project->fs_matches.GetCount(), 1);
    host.Finish();
}

TEST(FamilialPages, ImportsReachTheDatabasePackedAndTheProfiles) {
    HeadlessHost host;
    auto project = Project();
    const std::string path = TempPath("import.txt");
    std::ofstream(path) << "Sample id\tM1 1\tM1 2\tM2 1\tM2 2\nI1\t1\t2\t3\t3\nI2\t4\t0\t1\t2\n";
    CDatabaseSearchImportDlg database_page;
    host.script()
        .dialog("Familial searching - Import database",
                [](Driver& d) {
                    d.click(IDC_FSDB_IMPORT);  // cancelled
                    d.click(IDC_FSDB_IMPORT);
                    EXPECT_EQ(Column(d, IDC_FSDB_LIST, 0), (std::vector<std::string>{"I1", "I2"}));
                    EXPECT_EQ(d.cell(IDC_FSDB_LIST, 0, 3), "M1: 1,2; M2: 3,3; ");
                    d.row_click(IDC_FSDB_LIST, 0);
                    d.extend_click(IDC_FSDB_LIST, 1);
                    d.click(IDC_FSDB_COMPARE);
                    d.close();
                })
        .file().cancel()
        .file().choose(path)
        .message("No gender information in file (file genarium_familial_import.txt, line 1)").answer(ui::IDOK)
        .dialog("Compare DNA", [](Driver& d) {
            EXPECT_EQ(d.column_titles(IDC_COMPARE_LIST).size(), 3u);  // system, I1, I2
            d.close();
        });
    RunDatabasePage(*project, database_page);
    ASSERT_EQ(project->fs_database.GetCount(), 2);
    for (const PersonRecord& person : project->fs_database) EXPECT_TRUE(person.packed) << person.name;

    CDatabaseSearchProfileDlg options_page;
    host.script()
        .dialog("Familial searching - Options",
                [](Driver& d) {
                    d.click(IDC_FSP_IMPORT);
                    EXPECT_EQ(Column(d, IDC_FSP_LIST, 0), (std::vector<std::string>{"I1", "I2"}));
                    d.click(IDC_FSP_CLOSE);
                })
        .file().choose(path)
        .message("No gender information in file (file genarium_familial_import.txt, line 1)").answer(ui::IDOK);
    RunOptionsPage(*project, options_page);
    EXPECT_EQ(project->fs_profiles.GetCount(), 2);
    EXPECT_EQ(project->fs_database.GetCount(), 2);
    std::filesystem::remove(path);
    host.Finish();
}
