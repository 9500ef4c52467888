// The DVI windows' single-row commands after the user took the selection off the row picked
// before (a click below the rows, or a Ctrl+click on the row again): each says its own "nothing
// selected" message, or does nothing, and no person, relation, template or result is touched.

#include <gtest/gtest.h>

#include "core/project/import_options.h"
#include "dvi/dvi_add_template_ped_dlg.h"
#include "dvi/missing_add_family.h"
#include "dvi/missing_add_ref_dlg.h"
#include "dvi/missing_add_unid_dlg.h"
#include "dvi/missing_results_dlg.h"
#include "dvi/older_dvi_pedigree_pages.h"
#include "dvi/older_dvi_person_pages.h"
#include "dvi/older_dvi_results_dlg.h"
#include "dvi_test_support.h"
#include "older_dvi_test_support.h"
#include "resources/dvi_results_templates.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/older_dvi_templates.h"
#include "unselected_row.h"
#include "wizard_test_support.h"

using namespace res;
using ui::headless::Driver;
using ui::headless::HeadlessHost;
using unselected_row::Command;
using unselected_row::TryEveryCommand;
using unselected_row::Window;

namespace {

// Opens each DVI window without a screen and, for each of its single-row commands, hands
// TryEveryCommand a project factory and a description: the window's title, how to run it, an
// optional step before the commands (a search, or nothing), how to close it, and the commands.
// Each command names its list, a row of that list, its button, and the messages it should show,
// with an empty list where it should show none. The last test instead drives one selection by hand
// and checks which match Remove takes, in the window and in the project.
const ImportOptions kOptions;

// A family "Andersen" of three typed members, its reference pedigree and a template "Child"
// holding two relations; one unidentified person.
std::unique_ptr<ProjectData> FamilyProject() {
  // The tests below open family 1 and read reference_families.GetAt(1), so "Andersen" has to stay
  // the first family added.
  auto project = wizard_test::TenAlleleProject();
  project->SetMode(2);
  ReferenceFamily& family = wizard_test::AddFamily(*project, "Andersen");
  family.persons.Append(wizard_test::Typed("Father", 1, 1, 2));
  family.persons.Append(wizard_test::Typed("Mother", 0, 3, 4));
  family.persons.Append(wizard_test::Typed("Brother", 1, 1, 3));
  auto child = std::make_unique<PedigreeRecord>("Child");
  // Members are typed as a1/a2 at system 1 with the given sex; this template then holds the
  // relations {1, -1, 0} and {2, -1, 0}, which give the template editor's Remove a row 1 to pick.
  wizard_test::Relate(*child, 1, -1);
  wizard_test::Relate(*child, 2, -1);
  family.pedigrees.Append(std::move(child));
  // A second family with one untyped member gives the families page two rows, 0 and 1, for Edit
  // and Remove.
  wizard_test::AddFamily(*project, "Berg", {"Sister"});
  // Two unidentified persons give the unidentified page rows 0 and 1.
  project->unidentified_persons.Append(wizard_test::Typed("V1", 1, 1, 1));
  project->unidentified_persons.Append(wizard_test::Typed("V2", 0, 2, 3));
  return project;
}

// Builds the closing step of a description; the host is ignored and only the given button is
// clicked.
auto Click(int id) {
  return [id](HeadlessHost&, Driver& d) { d.click(id); };
}

}  // namespace

TEST(UnselectedRowDvi, FamilyEditorCommandsActOnNobody) {
  TryEveryCommand(FamilyProject,
                  {"DVI module - Edit reference family",
                   [](ProjectData& project) {
                     CMissingAddFamily editor;
                     // The 1 opens family 1, "Andersen", whose three members and one template the
                     // row numbers below refer to.
                     CMissingAddFamily::RunForFamily(&project, &kOptions, true, 1, &editor);
                   },
                   nullptr,
                   Click(IDC_FAMILY_CLOSE),
                   {{"member Remove", IDC_FAMILY_PERSONS, 0, IDC_FAMILY_REMOVE, {{"No persons selected", "Error"}}},
                    {"member Edit", IDC_FAMILY_PERSONS, 1, IDC_FAMILY_EDIT_PERSON, {{"Select person to edit", "Error"}}},
                    {"member Edit DNA", IDC_FAMILY_PERSONS, 2, IDC_FAMILY_EDIT_DNA, {{"Add/Select person first", "Error"}}},
                    {"template Remove", IDC_FAMILY_PEDIGREES, 1, IDC_FAMILY_PED_REMOVE, {}},
                    {"template Edit", IDC_FAMILY_PEDIGREES, 1, IDC_FAMILY_PED_EDIT, {}}}});
}

TEST(UnselectedRowDvi, TemplateEditorRemoveActsOnNobody) {
  TryEveryCommand(FamilyProject,
                  {"Edit template pedigree",
                   [](ProjectData& project) {
                     // The template editor is given family 1's persons and pedigrees, so its
                     // relation list comes from the "Child" template built in FamilyProject.
                     ReferenceFamily& family = *project.reference_families.GetAt(1);
                     CDVIAddTemplatePedDlg editor;
                     CDVIAddTemplatePedDlg::RunForPedigree(true, &family.persons, 2, &family.pedigrees, &editor);
                   },
                   nullptr,
                   Click(IDC_TEMPLATE_CLOSE),
                   {{"relation Remove", IDC_TEMPLATE_RELATIONS, 1, IDC_TEMPLATE_REMOVE,
                     {{"No relations to remove", "Error"}}}}});
}

TEST(UnselectedRowDvi, FamiliesAndUnidentifiedPagesActOnNobody) {
  TryEveryCommand(FamilyProject,
                  {"DVI module - Add reference families (AM)",
                   [](ProjectData& project) {
                     CMissingAddRefDlg page;
                     CMissingAddRefDlg::RunPage(&project, &page, &kOptions);
                   },
                   nullptr,
                   Click(IDC_REFS_CLOSE),
                   {{"family Edit", IDC_REFS_FAMILIES, 0, IDC_REFS_EDIT, {{"No family selected", "Error"}}},
                    {"family Remove", IDC_REFS_FAMILIES, 1, IDC_REFS_REMOVE, {{"No family selected", "Error"}}}}});
  TryEveryCommand(FamilyProject,
                  {"DVI module - Add unidentified person(s) (PM)",
                   [](ProjectData& project) {
                     CMissingAddUnidDlg page;
                     CMissingAddUnidDlg::RunPage(&project, &page, &kOptions);
                   },
                   nullptr,
                   Click(IDC_UNID_CLOSE),
                   {{"Edit Person", IDC_UNID_PERSONS, 0, IDC_UNID_EDIT_PERSON, {{"Select person to edit", "Error"}}},
                    {"Remove", IDC_UNID_PERSONS, 1, IDC_UNID_REMOVE, {{"No persons selected", "Error"}}},
                    {"Edit DNA", IDC_UNID_PERSONS, 0, IDC_UNID_EDIT_DNA, {{"Add/Select person first", "Error"}}},
                    {"Compare", IDC_UNID_PERSONS, 1, IDC_UNID_COMPARE, {}},
                    {"Move", IDC_UNID_PERSONS, 0, IDC_UNID_MOVE, {{"Please select sample(s) to move", ""}}}}});
}

// The results window searches first; Remove no longer falls back to the row last clicked.
TEST(UnselectedRowDvi, ResultsWindowCommandsActOnNobody) {
  // The save question is answered No and the match limit is set to 1 before the click, so both
  // answers are queued when Search brings them up.
  auto search = [](HeadlessHost& host, Driver& d) {
    host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit", [](Driver& m) {
      m.type(IDC_MATCH_LIMIT, "1");
      m.click(IDC_MATCH_UPDATE);
    });
    d.click(IDC_DVI_SEARCH);
    // The commands below pick rows 0 to 2, so the search has to leave exactly three matches.
    ASSERT_EQ(d.row_count(IDC_DVI_MATCHES), 3);
  };
  TryEveryCommand(dvi_test::ExampleProject,
                  {"DVI module - Results",
                   [](ProjectData& project) {
                     CMissingResultsDlg window;
                     window.SetThreadCount(2);
                     window.RunForProject(&project, project.GetParametersHolder());
                   },
                   search,
                   Click(IDC_DVI_CLOSE),
                   {{"Remove", IDC_DVI_MATCHES, 1, IDC_DVI_REMOVE, {{"No pedigrees to remove", "Error"}}},
                    {"View match", IDC_DVI_MATCHES, 0, IDC_DVI_VIEW, {{"Select a match to view", "Error"}}},
                    {"Confirm match", IDC_DVI_MATCHES, 2, IDC_DVI_CONFIRM, {{"Select a match to confirm", ""}}}}});
}

// Three rows picked and the middle one taken off again by a Ctrl+click: Remove takes the other two.
TEST(UnselectedRowDvi, ResultsRemoveTakesTheRowsStillSelected) {
  HeadlessHost host;
  auto project = dvi_test::ExampleProject();
  // This script runs when RunForProject below opens the Results window, so the checks happen
  // inside the window's lifetime.
  host.script().dialog("DVI module - Results", [&](Driver& d) {
    host.script().message("Save project before search?").answer(ui::IDNO).dialog("Set match limit", [](Driver& m) {
      m.type(IDC_MATCH_LIMIT, "1");
      m.click(IDC_MATCH_UPDATE);
    });
    d.click(IDC_DVI_SEARCH);
    ASSERT_EQ(d.row_count(IDC_DVI_MATCHES), 3);
    // A match is named by its first two cells, so it can still be recognised after the rows move
    // up on removal.
    const auto row = [&d](int r) { return d.cell(IDC_DVI_MATCHES, r, 0) + " " + d.cell(IDC_DVI_MATCHES, r, 1); };
    // The middle row's name is taken before any click, while the list is still in search order.
    const std::string middle = row(1);
    // Selection trace: row 0, then Ctrl adds 1 and 2, then a second Ctrl on 1 drops it, leaving
    // {0, 2}; Remove must take those two and leave the old middle as the only row.
    d.row_click(IDC_DVI_MATCHES, 0);
    d.extend_click(IDC_DVI_MATCHES, 1);
    d.extend_click(IDC_DVI_MATCHES, 2);
    d.extend_click(IDC_DVI_MATCHES, 1);
    d.click(IDC_DVI_REMOVE);
    ASSERT_EQ(d.row_count(IDC_DVI_MATCHES), 1);
    EXPECT_EQ(row(0), middle);
    d.click(IDC_DVI_CLOSE);
  });
  CMissingResultsDlg window;
  window.SetThreadCount(2);
  window.RunForProject(project.get(), project->GetParametersHolder());
  // The removal must reach the project's match list, not only the window's rows: 3 found, 2
  // removed, 1 left.
  EXPECT_EQ(project->dvi_matches.GetCount(), 1);
  host.Finish();
}

TEST(UnselectedRowDvi, OlderWizardPagesActOnNobody) {
  using older_dvi_test::MotherCase;
  // Both older person pages use the same list and button ids, so one command list serves each of
  // them.
  const std::vector<Command> person_commands = {
      {"Remove", IDC_OLD_PERSONS_LIST, 0, IDC_OLD_PERSONS_REMOVE, {{"No persons selected", "Error"}}},
      {"Edit DNA", IDC_OLD_PERSONS_LIST, 0, IDC_OLD_PERSONS_EDIT_DNA, {{"Add/Select person first", "Error"}}}};
  TryEveryCommand(MotherCase, {"DVI - Reference persons",
                               [](ProjectData& project) {
                                 CDVIAddRefDlg page;
                                 page.RunPage(project, &kOptions);
                               },
                               nullptr, Click(IDC_OLD_PERSONS_CLOSE), person_commands});
  TryEveryCommand(MotherCase, {"DVI - Unidentified persons",
                               [](ProjectData& project) {
                                 CAddUnidentifiedDlg page;
                                 page.RunPage(project, &kOptions);
                               },
                               nullptr, Click(IDC_OLD_PERSONS_CLOSE), person_commands});
  // MotherCase gets one more reference person, "Child", and one relation {1, 2, 0}, so the
  // relations editor opens with a row 0 to pick.
  auto related = [] {
    auto project = MotherCase();
    older_dvi_test::AddPerson(project->dvi_reference_persons, "Child", 1, {});
    project->dvi_relations.Append(std::make_unique<RelationRecord>(RelationRecord{1, 2, 0}));
    return project;
  };
  TryEveryCommand(related, {"Reference pedigree - Relations",
                            [](ProjectData& project) {
                              CDVIAddRelations editor(&project.dvi_relations, &project.dvi_reference_persons);
                              editor.DoModal();
                            },
                            nullptr,
                            Click(IDC_OLD_RELATIONS_CLOSE),
                            {{"relation Remove", IDC_OLD_RELATIONS_LIST, 0, IDC_OLD_RELATIONS_REMOVE,
                              {{"No relations to remove", "Error"}}}}});
  TryEveryCommand(MotherCase, {"DVI - Edit pedigrees",
                               [](ProjectData& project) {
                                 CDVIPedDlg page;
                                 page.RunPage(project);
                               },
                               nullptr,
                               Click(IDC_OLD_PEDS_CLOSE),
                               {{"template Edit", IDC_OLD_PEDS_TEMPLATES, 0, IDC_OLD_PEDS_EDIT, {}},
                                {"template Remove", IDC_OLD_PEDS_TEMPLATES, 0, IDC_OLD_PEDS_REMOVE, {}}}});
  TryEveryCommand(MotherCase, {"DVI - Results",
                               [](ProjectData& project) {
                                 CDVIResultsDlg page;
                                 page.RunPage(project, *project.GetParametersHolder());
                               },
                               nullptr,
                               [](HeadlessHost& host, Driver& d) {
                                 // The older results window asks this question when it is closed,
                                 // so the answer is queued before the Close click.
                                 host.script().message("Results not saved, continue anyway?").answer(ui::IDOK);
                                 d.click(IDC_OLD_RESULTS_CLOSE);
                               },
                               {{"result Remove", IDC_OLD_RESULTS_LIST, 1, IDC_OLD_RESULTS_REMOVE,
                                 {{"No pedigrees to remove", "Error"}}}}});
}
