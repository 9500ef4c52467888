#include "smoke/smoke_simulation.h"

#include "case/progress_dlg.h"
#include "resources/shell_ids.h"
#include "resources/simulation_templates.h"
#include "ui/dialog.h"
#include "ui/host.h"

std::string SimulationSmoke::ExpectedTitles() {
  return "Simulation;Simulation results;Display;Simulation limits;";
}

bool SimulationSmoke::Drive(ui::Dialog& d) {
  if (!running_) return false;
  switch (d.Template().id) {
    case res::IDD_SIMULATION:
      for (int i = 0; i < 3; ++i) {
        d.user_row_click(res::IDC_SIM_NOT_GENOTYPED, 0);
        d.user_click(res::IDC_SIM_INCLUDE);
      }
      expect_(d.GetListView(res::IDC_SIM_GENOTYPED).GetItemCount() == 3, "simulation: persons not included");
      d.user_type(res::IDC_SIM_NUMBER, "100");
      d.user_click(res::IDC_SIM_SIMULATE);
      d.user_click(res::IDC_SIM_CLOSE);
      return true;
    case res::IDD_SIMULATION_RESULTS: {
      // P pedigrees: 2 (P - 1) pairs per numerator; Show all adds P - 1 separators.
      const int p = d.GetComboBox(res::IDC_SIMRES_NUMERATOR).GetCount() - 1;
      expect_(p >= 2 && d.GetListView(res::IDC_SIMRES_LIST).GetItemCount() == 2 * (p - 1),
              "simulation results: not the first pedigree's pairs");
      d.user_select(res::IDC_SIMRES_NUMERATOR, p);  // Show all
      d.user_click(res::IDC_SIMRES_DISPLAY);
      d.user_click(res::IDC_SIMRES_LIMIT);
      expect_(d.GetListView(res::IDC_SIMRES_LIST).GetItemCount() == 2 * p * (p - 1) + p - 1,
              "simulation results: Show all not shown");
      d.user_click(res::IDC_SIMRES_CLOSE);
      return true;
    }
    case res::IDD_SIMULATION_DISPLAY:
      d.user_click(res::IDC_SIMDISP_MAX);
      d.user_click(res::IDC_SIMDISP_MAX);
      d.user_click(res::IDC_SIMDISP_CLOSE);
      return true;
    case res::IDD_SIMULATION_LIMIT:
      d.user_click(res::IDC_SIMLIM_UPDATE);
      expect_(d.GetDlgItemText(res::IDC_SIMLIM_RESULT1).find("of the 100 simulations") != std::string::npos,
              "simulation limits: no result");
      d.user_click(res::IDC_SIMLIM_CLOSE);
      return true;
    default:
      return false;
  }
}

void SimulationSmoke::Run(ui::Window* owner) {
  // The progress window of a run, with its Cancel button, for its picture.
  {
    CProgressDlg progress("Simulation progress", 1, 10, owner, true);
    expect_(progress.Open(), "simulation: progress window not created");
    expect_(progress.Template().id == res::IDD_PROGRESS_CANCEL, "simulation: progress window without Cancel");
    progress.SetStatusText("Simulating data...");
    progress.StepIt();
    if (shown_) shown_(progress);
    ui::CurrentHost().Picture(progress, "Simulation progress with Cancel");
    expect_(!progress.CancelRequested(), "simulation: Cancel pressed by itself");
    progress.DestroyWindow();
  }
}
