// The search windows' single-row commands after the user took the selection off the row picked
// before (a click below the rows, or a Ctrl+click on the row again): each says its own "nothing
// selected" message, or does nothing, and no person, profile or match is touched.

#include <gtest/gtest.h>

#include "familial_test_support.h"
#include "resources/familial_search_templates.h"
#include "resources/familial_templates.h"
#include "resources/search_templates.h"
#include "search/familial_database_dlg.h"
#include "search/familial_options_dlg.h"
#include "search/familial_search_dlg.h"
#include "search/known_contributors_dlg.h"
#include "search/sample_find_dlg.h"
#include "search/scan_result_dlg.h"
#include "search_test_support.h"
#include "unselected_row.h"

using namespace res;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using unselected_row::Command;
using unselected_row::TryEveryCommand;

namespace {

auto Click(int id) {
    return [id](HeadlessHost&, Driver& d) { d.click(id); };
}

// The hand case: profile R and three database persons.
std::unique_ptr<ProjectData> FamilialCase() {
    auto project = familial_test::FamilialHandCase();
    project->relation_names = familial_test::Names(familial_test::kAllFamilial);
    return project;
}

// The hand case, its profile R with two known contributors.
std::unique_ptr<ProjectData> WithContributors() {
    auto project = FamilialCase();
    PersonRecord& profile = *project->fs_profiles.GetAt(1);
    familial_test::AddTo(profile.known_contributors, "Victim", 0, {{1, 1, 2}});
    familial_test::AddTo(profile.known_contributors, "Husband", 1, {});
    return project;
}

}  // namespace

// Blind search lists the hand case's matches first (all relationships, threshold 1).
TEST(UnselectedRowSearch, BlindSearchResultsActOnNobody) {
    auto search = [](HeadlessHost& host, Driver& d) {
        host.script().dialog("New search", [](Driver& s) {
            s.row_click(IDC_NEW_SEARCH_RELATIONS, 0);
            for (int r = 1; r < 6; ++r) s.extend_click(IDC_NEW_SEARCH_RELATIONS, r);
            s.type(IDC_NEW_SEARCH_THRESHOLD, "1");
            s.click(IDC_NEW_SEARCH_UNRELATED);
            s.click(IDC_NEW_SEARCH_SEARCH);
        });
        d.click(IDC_SCAN_NEW_SEARCH);
        ASSERT_EQ(d.row_count(IDC_SCAN_MATCHES), 5);
    };
    TryEveryCommand([] { return search_test::HandCase(); },
                    {"Blind search",
                     [](ProjectData& project) {
                         CScanResultDlg window;
                         window.SetThreadCount(2);
                         window.RunForDataSet(&project.persons, project.GetEngine(1), &project.blind_search_matches,
                                              &project.databases, &project, project.GetParametersHolder());
                     },
                     search,
                     Click(IDC_SCAN_CLOSE),
                     {{"Remove", IDC_SCAN_MATCHES, 1, IDC_SCAN_REMOVE, {{"Select match to remove", "Error"}}},
                      {"View match", IDC_SCAN_MATCHES, 0, IDC_SCAN_VIEW, {{"Select a match to view", "Error"}}},
                      {"Merge samples", IDC_SCAN_MATCHES, 2, IDC_SCAN_MERGE, {{"Select a direct match", "Error"}}},
                      {"Report match", IDC_SCAN_MATCHES, 3, IDC_SCAN_REPORT, {{"Select a match", "Error"}}}}});
}

TEST(UnselectedRowSearch, FamilialPagesActOnNobody) {
    TryEveryCommand(FamilialCase,
                    {"Familial searching - Import database",
                     [](ProjectData& project) {
                         CDatabaseSearchImportDlg page;
                         page.RunPage(&project, &project.fs_database, &project.databases, nullptr);
                     },
                     nullptr,
                     Click(IDC_FSDB_CLOSE),
                     {{"Edit Person", IDC_FSDB_LIST, 0, IDC_FSDB_EDIT_PERSON, {{"Select person to edit", "Error"}}},
                      {"Edit DNA", IDC_FSDB_LIST, 1, IDC_FSDB_EDIT_DNA, {{"Add/Select person first", "Error"}}},
                      {"Compare", IDC_FSDB_LIST, 2, IDC_FSDB_COMPARE, {}},
                      {"Remove", IDC_FSDB_LIST, 2, IDC_FSDB_REMOVE, {{"No profile(s) selected", "Error"}}}}});
    TryEveryCommand(FamilialCase,
                    {"Familial searching - Options",
                     [](ProjectData& project) {
                         CDatabaseSearchProfileDlg page;
                         page.RunPage(&project, &project.fs_profiles, &project.databases, nullptr);
                     },
                     nullptr,
                     Click(IDC_FSP_CLOSE),
                     {{"Edit Person", IDC_FSP_LIST, 0, IDC_FSP_EDIT_PERSON, {{"Select person to edit", "Error"}}},
                      {"Edit DNA", IDC_FSP_LIST, 0, IDC_FSP_EDIT_DNA, {{"Add/Select person first", "Error"}}},
                      {"Remove", IDC_FSP_LIST, 0, IDC_FSP_REMOVE, {{"No profiles selected", "Error"}}},
                      {"Known contributors", IDC_FSP_LIST, 0, IDC_FSP_KNOWN, {}}}});
    TryEveryCommand(WithContributors,
                    {"Known contributors",
                     [](ProjectData& project) {
                         CKnownProfilesDlg dialog(&project, project.fs_profiles.GetAt(1), &project.databases, nullptr);
                         dialog.DoModal();
                     },
                     nullptr,
                     Click(IDC_KP_CLOSE),
                     {{"Edit Person", IDC_KP_LIST, 0, IDC_KP_EDIT_PERSON, {{"Select person to edit", "Error"}}},
                      {"Edit DNA", IDC_KP_LIST, 1, IDC_KP_EDIT_DNA, {{"Add/Select person first", "Error"}}},
                      {"Compare", IDC_KP_LIST, 0, IDC_KP_COMPARE, {}},
                      {"Remove", IDC_KP_LIST, 1, IDC_KP_REMOVE, {}}}});
}

// Find sample lists the three database persons whose names hold "C" first.
TEST(UnselectedRowSearch, FindSampleActsOnNobody) {
    auto find = [](HeadlessHost&, Driver& d) {
        d.type(IDC_FIND_STRING, "C");
        d.click(IDC_FIND_FIND);
        ASSERT_EQ(d.row_count(IDC_FIND_LIST), 3);
    };
    const std::string move = "Warning: This will move the selected samples out of the database to the profiles to be "
                             "search for. Continue?";
    const std::string copy = "Warning: This will make an exact copy of the selected sample(s) to the profiles to be "
                             "searched for. Continue?";
    TryEveryCommand(FamilialCase,
                    {"Find sample",
                     [](ProjectData& project) {
                         CFindSampleDlg dialog(&project, &project.fs_database, &project.fs_profiles);
                         dialog.DoModal();
                     },
                     find,
                     Click(IDC_FIND_CLOSE),
                     {{"Remove", IDC_FIND_LIST, 1, IDC_FIND_REMOVE, {{"Select a search match to remove", ""}}},
                      {"Move", IDC_FIND_LIST, 0, IDC_FIND_MOVE,
                       {{move, "Warning", ui::IDYES}, {"Select element to copy", "Error"}}},
                      {"Copy", IDC_FIND_LIST, 2, IDC_FIND_COPY,
                       {{copy, "Warning", ui::IDYES}, {"Select element to copy", "Error"}}},
                      {"View", IDC_FIND_LIST, 0, IDC_FIND_VIEW, {}}}});
}

// The search page lists the hand case's eleven matches first.
TEST(UnselectedRowSearch, FamilialSearchResultsActOnNobody) {
    TryEveryCommand(FamilialCase,
                    {"Database search - Perform search",
                     [](ProjectData& project) {
                         CDatabaseSearchDlg page;
                         page.SetThreadCount(1);
                         page.RunPage(&project, nullptr);
                     },
                     [](HeadlessHost&, Driver& d) {
                         d.click(IDC_FS_SEARCH);
                         ASSERT_EQ(d.row_count(IDC_FS_MATCHES), 11);
                     },
                     Click(IDC_FS_CLOSE),
                     {{"Remove", IDC_FS_MATCHES, 3, IDC_FS_REMOVE, {{"No matches to remove", "Error"}}},
                      {"View match", IDC_FS_MATCHES, 0, IDC_FS_VIEW, {{"Select a match to view", "Error"}}}}});
}
