#include "simulation/simulation_limit_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "resources/simulation_templates.h"
#include "simulation/lr_statistics.h"
#include "ui/typed_number.h"

namespace {

std::string Percent(int count, int total) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", total > 0 ? 100.0 * count / total : 0.0);
  return buffer;
}

}  // namespace

CSimulationLimitDlg::CSimulationLimitDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::SimulationLimitTemplate(), parent), project_(project) {}

void CSimulationLimitDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_SIMLIM_THRESHOLD, threshold_);
  dx.Text(res::IDC_SIMLIM_RESULT1, result1_);
  dx.Text(res::IDC_SIMLIM_RESULT2, result2_);
  dx.ComboIndex(res::IDC_SIMLIM_PEDIGREE, pedigree_);
  dx.ComboIndex(res::IDC_SIMLIM_VERSUS, versus_);
}

const ui::MessageMap& CSimulationLimitDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_SIMLIM_PEDIGREE, ui::Notify::SelChange, &CSimulationLimitDlg::OnPedigree},
      {res::IDC_SIMLIM_UPDATE, ui::Notify::Click, &CSimulationLimitDlg::OnUpdate},
      {res::IDC_SIMLIM_CLOSE, ui::Notify::Click, &CSimulationLimitDlg::OnCloseButton}};
  return map;
}

bool CSimulationLimitDlg::OnInitDialog() {
  ui::ComboBox pedigrees = GetComboBox(res::IDC_SIMLIM_PEDIGREE);
  ui::ComboBox versus = GetComboBox(res::IDC_SIMLIM_VERSUS);
  for (const std::string& name : ShownNames(project_->pedigrees)) {
    pedigrees.AddString(name);
    versus.AddString(name);
  }
  Dialog::OnInitDialog();
  SetWindowText("Simulation limits");
  threshold_ = "100";
  pedigree_ = 0;
  versus_ = 1;
  result1_.clear();
  result2_.clear();
  UpdateData(false);
  return true;
}

void CSimulationLimitDlg::OnPedigree() {
  UpdateData(true);
  if (project_->pedigrees.GetCount() == 2) {
    versus_ = pedigree_ == 0 ? 1 : 0;
    UpdateData(false);
  }
}

void CSimulationLimitDlg::OnUpdate() {
  UpdateData(true);
  if (pedigree_ == versus_) {
    MessageBox("Pedigree and Versus cannot both be the same pedigree");
    return;
  }
  const std::optional<double> read = ui::ReadTypedNumber(threshold_);
  if (!read) {
    MessageBox(ui::NotANumberMessage("LR threshold", threshold_));
    return;
  }
  const double threshold = *read;
  if (threshold == 0.0) {
    MessageBox("Enter positive LR threshold");
    return;
  }
  const PedigreeRecord* a = project_->pedigrees.GetAt(pedigree_ + 1);
  const PedigreeRecord* b = project_->pedigrees.GetAt(versus_ + 1);
  if (a == nullptr || b == nullptr) return;
  // LR(a vs b) with a true, and LR(a vs b) with b true (the inverse of b's LR against a).
  const LimitCount true_side = CountLrAtOrAbove(a->simulation, pedigree_, versus_, threshold);
  const LimitCount false_side = CountLrAtOrAbove(b->simulation, pedigree_, versus_, threshold);
  const std::vector<std::string> names = ShownNames(project_->pedigrees);
  result1_ = "Simulating the true relationship (" + names[static_cast<std::size_t>(pedigree_)] + "), " + Percent(true_side.at_or_above, true_side.kept) +
             "%\nof the " + std::to_string(true_side.kept) + " simulations were equal to or above the LR limit";
  result2_ = "Simulating the alternative hypothesis (" + names[static_cast<std::size_t>(versus_)] + ") yielded " +
             Percent(false_side.at_or_above, false_side.kept) + "% of false positives";
  UpdateData(false);
}
