// The simulation dialog's "<<" and ">>" after the user took the selection off the row picked
// before (a click below the rows, or a Ctrl+click on the row again): each says what it needs and
// no person changes side.

#include <gtest/gtest.h>

#include "resources/simulation_templates.h"
#include "simulation/simulation_dlg.h"
#include "simulation/simulation_test_support.h"
#include "unselected_row.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

// The paternity case with a mother M left out: F and C will be genotyped, M not.
std::unique_ptr<ProjectData> ThreePersons() {
  auto project = simulation_test::PaternityCase();
  simulation_test::AddPerson(*project, "M", 0, {}, false);
  return project;
}

TEST(UnselectedRowSimulation, IncludeAndExcludeMoveNobody) {
  unselected_row::TryEveryCommand(
      ThreePersons,
      {"Simulation",
       [](ProjectData& project) { RunSimulationFromPedigrees(project, nullptr); },
       [](HeadlessHost&, Driver& d) {
         ASSERT_EQ(d.row_count(res::IDC_SIM_GENOTYPED), 2);
         ASSERT_EQ(d.row_count(res::IDC_SIM_NOT_GENOTYPED), 1);
       },
       [](HeadlessHost&, Driver& d) { d.click(res::IDC_SIM_CLOSE); },
       {{"<<", res::IDC_SIM_NOT_GENOTYPED, 0, res::IDC_SIM_INCLUDE, {{"Select person to include", "Error"}}},
        {">>", res::IDC_SIM_GENOTYPED, 1, res::IDC_SIM_EXCLUDE, {{"Select person to exclude", "Error"}}}}});
}

}  // namespace
