// Simulate from the pedigrees window over the example case: the simulation dialog opens after the
// window's checks, a run finishes (or is cancelled) and Calculate then gives what it gave before.

#include <gtest/gtest.h>

#include "case/pedigree_test_support.h"
#include "resources/simulation_templates.h"
#include "simulation/simulation_dlg.h"

namespace {

using namespace pedigree_test;

constexpr int kList = res::IDC_PEDS_LIST;

std::vector<std::string> ResultCells(Driver& d) {
  std::vector<std::string> cells;
  for (int r = 0; r < d.row_count(kList); ++r)
    for (int c = 0; c < 5; ++c) cells.push_back(d.cell(kList, r, c));
  return cells;
}

void IncludeEveryone(Driver& d) {
  while (d.row_count(res::IDC_SIM_NOT_GENOTYPED) > 0) {
    d.row_click(res::IDC_SIM_NOT_GENOTYPED, 0);
    d.click(res::IDC_SIM_INCLUDE);
  }
}

TEST(PedigreesSimulateTest, CalculateGivesTheSameAfterAFinishedAndACancelledRun) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  int polls = 0;
  bool cancel = false;
  host.on_take_input = [&](ui::Dialog& window) {
    if (cancel && ++polls == 40) window.user_click(ui::IDCANCEL);
  };
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    const std::vector<std::string> before = ResultCells(d);
    ASSERT_EQ(d.cell(kList, 0, 3), "31.25");

    host.script().dialog("Simulation", [&](Driver& s) {
      IncludeEveryone(s);
      s.type(res::IDC_SIM_NUMBER, "100");
      s.click(res::IDC_SIM_SIMULATE);
      s.click(res::IDC_SIM_CLOSE);
    });
    host.script().dialog("Simulation results", [&](Driver& r) {
      r.click(res::IDC_SIMRES_CLOSE);
    });
    d.click(res::IDC_PEDS_SIMULATE);
    EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 100);
    Calculate(host, d);
    EXPECT_EQ(ResultCells(d), before);

    cancel = true;
    host.script().dialog("Simulation", [&](Driver& s) {
      s.type(res::IDC_SIM_NUMBER, "1000");
      s.click(res::IDC_SIM_SIMULATE);  // cancelled: no results window
      s.click(res::IDC_SIM_CLOSE);
    });
    d.click(res::IDC_PEDS_SIMULATE);
    EXPECT_EQ(polls, 40);
    EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 100);  // the finished run's table stays
    Calculate(host, d);
    EXPECT_EQ(ResultCells(d), before);
  }, &OpenSimulationDialog);
  host.Finish();
}

}  // namespace
