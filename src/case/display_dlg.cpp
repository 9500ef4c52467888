#include "case/display_dlg.h"

#include "core/project/calculation_parameters.h"
#include "resources/pedigree_templates.h"

CDisplayDlg::CDisplayDlg(ResultColumnsOwner* opener, CalculationParametersHolder* parameters, int kind,
                         ui::Window* parent)
    : Dialog(res::DisplayTemplate(), parent), opener_(opener), parameters_(parameters), kind_(kind) {}

const ui::MessageMap& CDisplayDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_DISPLAY_PRIOR, res::IDC_DISPLAY_FOURTH, ui::Notify::Click, &CDisplayDlg::OnBox}};
  return map;
}

CalculationParameters& CDisplayDlg::Switches() { return *parameters_->Get(); }

bool CDisplayDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Display");
  SetDlgItemText(res::IDC_DISPLAY_GROUP, "Columns");
  if (kind_ == 1 || kind_ == 2) SetDlgItemText(res::IDC_DISPLAY_FOURTH, "nSystems");
  const CalculationParameters& p = Switches();
  CheckDlgButton(res::IDC_DISPLAY_PRIOR, p.display_prior ? 1 : 0);
  CheckDlgButton(res::IDC_DISPLAY_POSTERIOR, p.display_posterior ? 1 : 0);
  CheckDlgButton(res::IDC_DISPLAY_LR, p.display_lr ? 1 : 0);
  CheckDlgButton(res::IDC_DISPLAY_FOURTH, p.display_likelihood ? 1 : 0);
  return true;
}

void CDisplayDlg::OnBox(int id) {
  CalculationParameters& p = Switches();
  const int which = id - res::IDC_DISPLAY_PRIOR;  // 0 prior, 1 posterior, 2 LR, 3 fourth
  int* switches[] = {&p.display_prior, &p.display_posterior, &p.display_lr, &p.display_likelihood};
  const bool on = IsDlgButtonChecked(id) != 0;
  if ((*switches[which] != 0) == on) return;
  const int leading = kind_ == 2 ? 2 : 1;
  int position = leading;  // with the switches before the change
  for (int k = 0; k < which; ++k) position += *switches[k] != 0 ? 1 : 0;
  ui::ListView list = opener_->ResultList();
  if (!on) {
    *switches[which] = 0;
    list.DeleteColumn(position);
    return;
  }
  *switches[which] = 1;
  struct Column { const char* title; int width; };
  if (kind_ == 0) {
    switch (which) {
      case 0: list.InsertColumn(1, "Prior", ui::Align::Center, 42); opener_->RefillResultList(); break;
      case 1: opener_->InsertOwnResultColumn(2); break;
      case 2: opener_->InsertOwnResultColumn(3); break;
      default: list.InsertColumn(position, "Ln likelihood", ui::Align::Left, 73); opener_->RefillResultList(); break;
    }
    return;
  }
  if (kind_ == 2 && which == 2) {
    opener_->InsertOwnResultColumn(3);
    return;
  }
  const Column columns[] = {{"Prior", 70}, {"Posterior", 94}, {"Likelihood Ratio", 121}, {"Systems used", 85}};
  list.InsertColumn(position, columns[which].title, ui::Align::Center, columns[which].width);
  opener_->RefillResultList();
}
