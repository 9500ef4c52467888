// The database windows' single-row commands after the user took the selection off the row picked
// before (a click below the rows, or a Ctrl+click on the row again): each says its own "nothing
// selected" message and no sample, marker or allele is touched.

#include <gtest/gtest.h>

#include "database/add_allele_system_dlg.h"
#include "database/create_database_dlg.h"
#include "database_test_util.h"
#include "resources/create_database_templates.h"
#include "resources/database_templates.h"
#include "unselected_row.h"

namespace {

using namespace database_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using unselected_row::TryEveryCommand;

// System "D1" with alleles 12, 14 and 16 and one typed person.
std::unique_ptr<ProjectData> OneSystem() {
    auto project = MakeProject({MakeSystem("D1", {{"12", 0.5}, {"14", 0.3}, {"16", 0.2}})});
    AddPerson(*project, "Father", 1, {{1, 1, 2}});
    return project;
}

TEST(UnselectedRowDatabase, AlleleEditorActsOnNobody) {
    TryEveryCommand(OneSystem,
                    {"Edit Marker",
                     [](ProjectData& project) {
                         CAddAlleleSystemDlg window;
                         CAddAlleleSystemDlg::RunForSystem(project.GetEngine(0), 1, DefaultMutationSettings{},
                                                           &project, project.GetActiveSystems(),
                                                           project.GetEngine(1), &window);
                     },
                     nullptr,
                     [](HeadlessHost& host, Driver& d) {
                         host.script().message("Close without saving?").answer(ui::IDOK);
                         d.click(res::IDC_SYS_CLOSE);
                     },
                     {{"Edit", res::IDC_SYS_ALLELES, 0, res::IDC_SYS_EDIT, {{"No allele to edit", "Error"}}},
                      {"Remove", res::IDC_SYS_ALLELES, 1, res::IDC_SYS_REMOVE, {{"No alleles to remove", "Error"}}}}});
}

// The D8 example's two samples imported first.
TEST(UnselectedRowDatabase, CreateDatabaseActsOnNobody) {
    TryEveryCommand(OneSystem,
                    {"Create database",
                     [](ProjectData& project) {
                         CCreateDatabaseDlg dialog(&project, DefaultMutationSettings{}, [] { return false; }, {});
                         dialog.DoModal();
                     },
                     [](HeadlessHost& host, Driver& d) {
                         host.script().file().choose(std::string(GENARIUM_FIXTURES) +
                                                     "/imports/typed_samples_two_columns.txt");
                         d.click(res::IDC_CDB_IMPORT);
                         ASSERT_EQ(d.row_count(res::IDC_CDB_SAMPLES), 2);
                     },
                     [](HeadlessHost&, Driver& d) { d.close(); },
                     {{"Edit sample", res::IDC_CDB_SAMPLES, 0, res::IDC_CDB_EDIT_SAMPLE,
                       {{"Import/Select sample first", "Error"}}},
                      {"Remove samples", res::IDC_CDB_SAMPLES, 1, res::IDC_CDB_REMOVE_SAMPLE,
                       {{"No samples to remove", "Error"}}},
                      {"Edit marker", res::IDC_CDB_MARKERS, 0, res::IDC_CDB_EDIT_MARKER,
                       {{"No allele system to edit", "Error"}}},
                      {"Remove markers", res::IDC_CDB_MARKERS, 0, res::IDC_CDB_REMOVE_MARKER,
                       {{"No markers to remove", "Error"}}}}});
}

}  // namespace
