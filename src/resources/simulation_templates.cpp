/*
 * Defines the templates of the four simulation dialogs in the same form as the shell dialogs, each
 * kept in a function-local static and returned by reference. The dialog and control ids come from
 * simulation_templates.h. Rows that leave out the fifth field take that member's default
 * initializer, or zero if it has none, so only controls that need a style spell one out.
 */
#include "resources/simulation_templates.h"

namespace res {

using ui::ControlKind;
namespace style = ui::style;

// The left group holds the simulation count and the raw-data and all-markers choices; the right
// group holds the seed. Below them, the genotyped and not-genotyped lists sit side by side, with
// the << and >> buttons between them at x 158 to 184. Simulate is the default button.
const ui::DialogTemplate& SimulationTemplate() {
  static const ui::DialogTemplate t{
      IDD_SIMULATION,
      "Simulation",
      {0, 0, 330, 214},
      {{ControlKind::GroupBox, IDC_SIM_OPTIONS_GROUP, "Options", {7, 7, 200, 64}},
       {ControlKind::Static, IDC_SIM_NUMBER_LABEL, "Number of simulations", {14, 22, 84, 9}},
       {ControlKind::Edit, IDC_SIM_NUMBER, "", {102, 20, 60, 14}},
       {ControlKind::CheckBox, IDC_SIM_SAVE_RAW, "Save raw data", {14, 40, 90, 10}},
       {ControlKind::CheckBox, IDC_SIM_ALL_MARKERS, "Data for all markers", {14, 54, 100, 10}},
       {ControlKind::GroupBox, IDC_SIM_SEED_GROUP, "Seed", {213, 7, 110, 64}},
       {ControlKind::Edit, IDC_SIM_SEED, "", {221, 20, 90, 14}},
       {ControlKind::CheckBox, IDC_SIM_RANDOM_SEED, "Random seed", {221, 40, 90, 10}},
       {ControlKind::ListView, IDC_SIM_GENOTYPED, "", {7, 78, 145, 104}, style::kSingleSel | style::kShowSelAlways},
       {ControlKind::Button, IDC_SIM_INCLUDE, "<<", {158, 106, 26, 14}},
       {ControlKind::Button, IDC_SIM_EXCLUDE, ">>", {158, 126, 26, 14}},
       {ControlKind::ListView, IDC_SIM_NOT_GENOTYPED, "", {190, 78, 133, 104}, style::kSingleSel | style::kShowSelAlways},
       {ControlKind::Button, IDC_SIM_SIMULATE, "Simulate", {163, 192, 50, 14}, style::kDefault},
       {ControlKind::Button, IDC_SIM_RESULTS, "Results", {218, 192, 50, 14}},
       {ControlKind::Button, IDC_SIM_CLOSE, "Close", {273, 192, 50, 14}}},
      0};
  return t;
}

// The list spans 7 + 456 = 463 of the 470-wide box. The numerator combo's box is 80 units tall,
// against 14 for the edit fields. Here Close is the default button, unlike in the simulation
// dialog.
const ui::DialogTemplate& SimulationResultsTemplate() {
  static const ui::DialogTemplate t{
      IDD_SIMULATION_RESULTS,
      "Simulation results",
      {0, 0, 470, 236},
      {{ControlKind::Static, IDC_SIMRES_NUMERATOR_LABEL, "Numerator (LR)", {7, 9, 60, 9}},
       {ControlKind::ComboBox, IDC_SIMRES_NUMERATOR, "", {70, 7, 110, 80}},
       {ControlKind::CheckBox, IDC_SIMRES_LOG10, "Use log10(LR)", {196, 8, 80, 10}},
       {ControlKind::ListView, IDC_SIMRES_LIST, "", {7, 26, 456, 180}, style::kShowSelAlways},
       {ControlKind::Button, IDC_SIMRES_DISPLAY, "Display", {7, 214, 50, 14}},
       {ControlKind::Button, IDC_SIMRES_LIMIT, "LR limit", {62, 214, 50, 14}},
       {ControlKind::Button, IDC_SIMRES_REPORT, "Report", {302, 214, 50, 14}},
       {ControlKind::Button, IDC_SIMRES_SAVE_DATA, "Save data", {357, 214, 50, 14}},
       {ControlKind::Button, IDC_SIMRES_CLOSE, "Close", {413, 214, 50, 14}, style::kDefault}},
      0};
  return t;
}

// Two group boxes are stacked: the settings group holds the threshold and the two combos, and the
// statistics group holds two result texts that start empty. Update is the default button.
const ui::DialogTemplate& SimulationLimitTemplate() {
  static const ui::DialogTemplate t{
      IDD_SIMULATION_LIMIT,
      "Simulation limits",
      {0, 0, 300, 170},
      {{ControlKind::GroupBox, IDC_SIMLIM_SETTINGS_GROUP, "Settings", {7, 7, 286, 66}},
       {ControlKind::Static, IDC_SIMLIM_THRESHOLD_LABEL, "LR threshold", {14, 21, 60, 9}},
       {ControlKind::Edit, IDC_SIMLIM_THRESHOLD, "", {80, 19, 70, 14}},
       {ControlKind::Static, IDC_SIMLIM_PEDIGREE_LABEL, "Pedigree", {14, 39, 60, 9}},
       {ControlKind::ComboBox, IDC_SIMLIM_PEDIGREE, "", {80, 37, 100, 80}},
       {ControlKind::Static, IDC_SIMLIM_VERSUS_LABEL, "Versus", {14, 56, 60, 9}},
       {ControlKind::ComboBox, IDC_SIMLIM_VERSUS, "", {80, 54, 100, 80}},
       {ControlKind::GroupBox, IDC_SIMLIM_INFO_GROUP, "Statistic information", {7, 78, 286, 64}},
       {ControlKind::Static, IDC_SIMLIM_RESULT1, "", {14, 90, 272, 22}},
       {ControlKind::Static, IDC_SIMLIM_RESULT2, "", {14, 116, 272, 20}},
       {ControlKind::Button, IDC_SIMLIM_UPDATE, "Update", {188, 149, 50, 14}, style::kDefault},
       {ControlKind::Button, IDC_SIMLIM_CLOSE, "Close", {243, 149, 50, 14}}},
      0};
  return t;
}

// The nine check boxes are placed at 12-unit steps from y 20 to y 116, in the same order as their
// ids 1962 to 1970. They sit inside a group box that ends at 7 + 126 = 133.
const ui::DialogTemplate& SimulationDisplayTemplate() {
  static const ui::DialogTemplate t{
      IDD_SIMULATION_DISPLAY,
      "Display",
      {0, 0, 150, 160},
      {{ControlKind::GroupBox, IDC_SIMDISP_GROUP, "Settings", {7, 7, 136, 126}},
       {ControlKind::CheckBox, IDC_SIMDISP_MEDIAN, "Median", {14, 20, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_MEAN, "Mean", {14, 32, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_MAX, "Max", {14, 44, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_MIN, "Min", {14, 56, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_99, "99%", {14, 68, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_95, "95%", {14, 80, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_5, "5%", {14, 92, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_1, "1%", {14, 104, 60, 10}},
       {ControlKind::CheckBox, IDC_SIMDISP_STDEV, "Stdev", {14, 116, 60, 10}},
       {ControlKind::Button, IDC_SIMDISP_CLOSE, "Close", {93, 140, 50, 14}, style::kDefault}},
      0};
  return t;
}

}  // namespace res
