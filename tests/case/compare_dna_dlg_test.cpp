#include "case/compare_dna_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "case_test_support.h"
#include "resources/case_templates.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

std::vector<std::string> Row(Driver& d, int row) {
  std::vector<std::string> cells;
  const int columns = static_cast<int>(d.column_titles(res::IDC_COMPARE_LIST).size());
  for (int c = 0; c < columns; ++c) cells.push_back(d.cell(res::IDC_COMPARE_LIST, row, c));
  return cells;
}

TEST(CompareDnaDlgTest, OnePersonShowsInverseRandomMatchProbabilitiesAndTheirProduct) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 2}, {2, 1, 1}});
  CCompareDNADlg dlg(project->persons, project.get(), false, nullptr);
  host.script().dialog("Compare DNA", [](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_COMPARE_LIST), (std::vector<std::string>{"System", "1/RMP", "Alice"}));
    // 12/14 at 0.1 and 0.2: 1 / (2 x 0.1 x 0.2) = 25; 16/16 at 0.25: 1 / 0.0625 = 16.
    EXPECT_EQ(Row(d, 0), (std::vector<std::string>{"D3S1358", "25", "12, 14"}));
    EXPECT_EQ(Row(d, 1), (std::vector<std::string>{"vWA", "16", "16, 16"}));
    EXPECT_EQ(d.text(res::IDC_COMPARE_TOTAL), "Total 1/RMP: 400");
    d.click(res::IDC_COMPARE_CLOSE);
  });
  EXPECT_EQ(dlg.DoModal(), CCompareDNADlg::kClosed);
  host.Finish();
}

TEST(CompareDnaDlgTest, InverseRmpFollowsThetaAndIgnoresMissingTypings) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Homozygous", 0, {{1, 1, 1}});
  project->GetParameters()->theta = 0.01;
  CCompareDNADlg dlg(project->persons, project.get(), false, nullptr);
  EXPECT_DOUBLE_EQ(dlg.InverseRmp(1), 1.0 / (0.1 * (0.01 + 0.99 * 0.1)));  // 1 / (0.1 x 0.109)
  EXPECT_DOUBLE_EQ(dlg.InverseRmp(2), 1.0);  // no typing at vWA
  project->GetParameters()->theta = 0.0;
  EXPECT_DOUBLE_EQ(dlg.InverseRmp(1), 100.0);
  // Heterozygous with theta: 1 / (2 p q (1 - theta)).
  case_test::AddPerson(*project, "Het", 1, {{1, 3, 4}});
  CCompareDNADlg het({project->persons.GetAt(2)}, project.get(), false, nullptr);
  project->GetParameters()->theta = 0.02;
  EXPECT_DOUBLE_EQ(het.InverseRmp(1), 1.0 / (2 * 0.3 * 0.4 * 0.98));
  host.Finish();
}

TEST(CompareDnaDlgTest, ResultModeMultipliesTheIncludedSystemsLrs) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 2}, {2, 2, 3}});
  case_test::AddPerson(*project, "Father", 1, {{1, 2, 2}});
  PedigreeRecord record("Paternity");
  record.system_lrs = {2.5, 4.0};
  project->decimals = 3;
  for (bool vwa_included : {true, false}) {
    SCOPED_TRACE(vwa_included);
    project->GetActiveSystems()->GetAt(2)->included = vwa_included;
    CCompareDNADlg dlg(project->persons, project.get(), true, &record);
    host.script().dialog("Compare DNA", [vwa_included](Driver& d) {
      EXPECT_EQ(d.column_titles(res::IDC_COMPARE_LIST),
                (std::vector<std::string>{"System", "LR", "Child", "Father"}));
      EXPECT_EQ(Row(d, 0), (std::vector<std::string>{"D3S1358", "2.5", "12, 14", "14, 14"}));
      EXPECT_EQ(Row(d, 1), (std::vector<std::string>{"vWA", vwa_included ? "4" : "Not included", "17, 18", ""}));
      EXPECT_EQ(d.text(res::IDC_COMPARE_TOTAL), vwa_included ? "Total LR: 10" : "Total LR: 2.5");
      d.column_click(res::IDC_COMPARE_LIST, 2);  // refills the same rows
      EXPECT_EQ(d.row_count(res::IDC_COMPARE_LIST), 2);
      d.escape();
    });
    dlg.DoModal();
  }
  // An included system without a computed LR stays empty and leaves the total alone; the LR is
  // written at the project's number of decimals.
  project->GetActiveSystems()->GetAt(2)->included = true;
  record.system_lrs = {1.0 / 3.0, -1.0};
  CCompareDNADlg dlg(project->persons, project.get(), true, &record);
  host.script().dialog("Compare DNA", [](Driver& d) {
    EXPECT_EQ(d.cell(res::IDC_COMPARE_LIST, 0, 1), "0.333");
    EXPECT_EQ(d.cell(res::IDC_COMPARE_LIST, 1, 1), "");
    EXPECT_EQ(d.text(res::IDC_COMPARE_TOTAL), "Total LR: 0.333");
    d.close();
  });
  dlg.DoModal();
  host.Finish();
}

TEST(CompareDnaDlgTest, TotalLrBeyondTheRangeOfADoubleIsWrittenFromItsLog) {
  // 200 systems each with LR 100: the total is 10^400, not "inf".
  HeadlessHost host;
  std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
  for (int s = 1; s <= 200; ++s) systems.push_back({"S" + std::to_string(s), {{"1", 0.5}, {"2", 0.5}}});
  auto project = case_test::MakeProject(systems);
  case_test::AddPerson(*project, "A", 1);
  PedigreeRecord record("Direct match");
  record.system_lrs.assign(200, 100.0);
  CCompareDNADlg dlg(project->persons, project.get(), true, &record);
  host.script().dialog("Compare DNA", [](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_COMPARE_TOTAL), "Total LR: 1e+400");
    d.close();
  });
  dlg.DoModal();
  host.Finish();
}

TEST(CompareDnaDlgTest, SavedTotalBeyondTheRangeOfADoubleIsTheWindowsText) {
  // 200 systems each with LR 100 (10^400) and 200 with LR 0.01 (10^-400): the file says what the
  // window says, not "inf" or "0".
  for (const double lr : {100.0, 0.01}) {
    HeadlessHost host;
    std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
    for (int s = 1; s <= 200; ++s) systems.push_back({"S" + std::to_string(s), {{"1", 0.5}, {"2", 0.5}}});
    auto project = case_test::MakeProject(systems);
    case_test::AddPerson(*project, "A", 1);
    PedigreeRecord record("Direct match");
    record.system_lrs.assign(200, lr);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("genarium-compare-far-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "compare.txt").string();
    CCompareDNADlg dlg(project->persons, project.get(), true, &record);
    std::string shown;
    host.script().dialog("Compare DNA", [&](Driver& d) {
      shown = d.text(res::IDC_COMPARE_TOTAL);
      host.script().file().choose(path);
      d.click(res::IDC_COMPARE_SAVE);
      d.close();
    });
    dlg.DoModal();
    EXPECT_EQ(shown, lr > 1.0 ? "Total LR: 1e+400" : "Total LR: 1e-400");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    const std::size_t last = written.rfind("Total LR: ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(written.substr(last), shown + "\n");
    std::filesystem::remove_all(folder);
    host.Finish();
  }
}

TEST(CompareDnaDlgTest, SeveralPersonsShowAllelesOnlyWithMixturesInFull) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Stain", 0, {{1, 1, 2}});
  project->persons.GetAt(1)->FindObservation(1)->SetAlleles({1, 2, 3});
  case_test::AddPerson(*project, "Suspect", 1, {{2, 1, 3}});
  CCompareDNADlg dlg(project->persons, project.get(), false, nullptr);
  host.script().dialog("Compare DNA", [](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_COMPARE_LIST), (std::vector<std::string>{"System", "Stain", "Suspect"}));
    EXPECT_EQ(Row(d, 0), (std::vector<std::string>{"D3S1358", "12, 14, 15", ""}));
    EXPECT_EQ(Row(d, 1), (std::vector<std::string>{"vWA", "", "16, 18"}));
    EXPECT_EQ(d.text(res::IDC_COMPARE_TOTAL), "");
    d.click(res::IDC_COMPARE_CLOSE);
  });
  dlg.DoModal();
  host.Finish();
}

TEST(CompareDnaDlgTest, SaveWritesTheTableAndCancelWritesNothing) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Alice", 0, {{1, 1, 2}, {2, 1, 1}});
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("genarium-compare-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "compare.txt").string();
  CCompareDNADlg dlg(project->persons, project.get(), false, nullptr);
  host.script().dialog("Compare DNA", [&](Driver& d) {
    host.script().file().cancel();
    d.click(res::IDC_COMPARE_SAVE);
    host.script().file().choose(path);
    d.click(res::IDC_COMPARE_SAVE);
    EXPECT_FALSE(d.ended());
    d.click(res::IDC_COMPARE_CLOSE);
  });
  dlg.DoModal();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "System\t1/RMP\tAlice\t\n"
            "D3S1358\t25\t12, 14\t\n"
            "vWA\t16\t16, 16\t\n"
            "Total 1/RMP: 400\n");
  std::filesystem::remove_all(folder);
  host.Finish();
}

}  // namespace
