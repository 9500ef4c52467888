// The pedigrees window's single-row commands after the user took the selection off the row picked
// before (a click below the rows, or a Ctrl+click on the row again): each says its own "nothing
// selected" message, or does nothing, and neither the pedigrees nor their results change; Save
// results writes the LR of the pedigree it takes when none is selected.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "case/included_systems_dlg.h"
#include "file_test_support.h"
#include "io/reports/report_format.h"
#include "pedigree_test_support.h"
#include "resources/case_templates.h"
#include "resources/report_templates.h"
#include "unselected_row.h"

namespace {

using namespace pedigree_test;
using unselected_row::Gesture;
using unselected_row::TryEveryCommand;

constexpr int kList = res::IDC_PEDS_LIST;

// The paternity example: Paternity (row 0) and Unrelated (row 1), calculated before the commands.
TEST(UnselectedRowCase, PedigreesWindowCommandsActOnNobody) {
  TryEveryCommand([] { return ReadCase(ExamplePath()); },
                  {"Pedigrees",
                   [](ProjectData& project) {
                     CPedigreesDlg window(&project, {});
                     window.DoModal();
                   },
                   [](HeadlessHost& host, Driver& d) {
                     Calculate(host, d);
                     ASSERT_EQ(d.cell(kList, 0, 3), "31.25");
                   },
                   [](HeadlessHost&, Driver& d) { d.escape(); },
                   {{"Scale", kList, 0, res::IDC_PEDS_SCALE, {}},
                    {"Remove", kList, 1, res::IDC_PEDS_REMOVE, {{"No pedigrees to remove", "Error"}}},
                    {"Edit", kList, 0, res::IDC_PEDS_EDIT, {{"Select/Create Pedigree", "Error"}}},
                    {"View result", kList, 1, res::IDC_PEDS_VIEW_RESULT, {{"Select/Create Pedigree", "Error"}}}}});
}

// With no row selected the LR file holds the first pedigree's LR (the reference being the second),
// not the LR of Unrelated, the row last clicked.
TEST(UnselectedRowCase, SaveResultsWritesTheLrOfThePedigreeTakenWhenNoneIsSelected) {
  for (Gesture g : unselected_row::kGestures) {
    SCOPED_TRACE(unselected_row::Describe(g));
    HeadlessHost host;
    auto project = ReadCase(ExamplePath());
    const std::string path = test_files::FreshTempPath("unselected_lr.txt").string();
    RunWindow(host, *project, [&](Driver& d) {
      Calculate(host, d);
      unselected_row::PickThenDrop(d, kList, 1, g);
      host.script().dialog(res::IDD_REPORT, [](Driver& r) {
        r.select(res::IDC_REPORT_TYPE, 1);  // the LR file alone
        r.click(res::IDC_REPORT_SAVE);
      });
      host.script().file().choose(path);
      d.click(res::IDC_PEDS_SAVE_RESULTS);
    });
    host.Finish();
    EXPECT_EQ(test_files::ReadFile(path), LrFileText(31.25));
    std::filesystem::remove(path);
  }
}

// The included-systems window: Include says what it needs, Exclude does nothing.
TEST(UnselectedRowCase, IncludedSystemsMoveNothing) {
  for (Gesture g : unselected_row::kGestures) {
    HeadlessHost host;
    auto project = ReadCase(ExamplePath());
    RunWindow(host, *project, [&](Driver& d) {
      Calculate(host, d);
      d.click(res::IDC_PEDS_INCLUDED);
      ui::Dialog* included = d.as<CPedigreesDlg>().IncludedSystemsWindow();
      ASSERT_NE(included, nullptr);
      Driver w(*included);
      w.row_click(res::IDC_INCL_INCLUDED, 1);
      w.click(res::IDC_INCL_EXCLUDE);  // one system out, so that both lists have a row
      ASSERT_EQ(w.row_count(res::IDC_INCL_EXCLUDED), 1);
      unselected_row::RunUnselected(host, w, *project,
                                    {"Exclude", res::IDC_INCL_INCLUDED, 0, res::IDC_INCL_EXCLUDE, {}}, g);
      unselected_row::RunUnselected(host, w, *project,
                                    {"Include", res::IDC_INCL_EXCLUDED, 0, res::IDC_INCL_INCLUDE,
                                     {{"Please select system to include", "Error"}}},
                                    g);
      w.click(res::IDC_INCL_CLOSE);
    });
    host.Finish();
  }
}

}  // namespace
