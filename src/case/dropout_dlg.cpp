#include "case/dropout_dlg.h"

#include <cmath>

#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "io/report_format.h"
#include "resources/pedigree_templates.h"
#include "ui/services.h"

namespace {

// The plain conversion of a typed number: 0 for text that does not start with one.
double ReadTyped(const std::string& text) {
  double v = 0.0;
  return ReadLeadingNumber(text, v) ? v : 0.0;
}

}  // namespace

CDropoutDlg::CDropoutDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::DropoutTemplate(), parent), project_(project) {}

const ui::MessageMap& CDropoutDlg::Messages() const {
  static const ui::MessageMap map{{res::IDC_DROPOUT_CALCULATE, ui::Notify::Click, &CDropoutDlg::OnCalculate}};
  return map;
}

bool CDropoutDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Dropout");
  SetDlgItemText(res::IDC_DROPOUT_GROUP, "Dropout probability options");
  SetDlgItemText(res::IDC_DROPOUT_LOWER_LABEL, "Lower limit");
  SetDlgItemText(res::IDC_DROPOUT_HIGHER_LABEL, "Higher limit");
  SetDlgItemText(res::IDC_DROPOUT_STEP_LABEL, "Step");
  SetDlgItemText(res::IDC_DROPOUT_LOWER, FormatG(project_->dropout_lower, 4));
  SetDlgItemText(res::IDC_DROPOUT_HIGHER, FormatG(project_->dropout_higher, 4));
  SetDlgItemText(res::IDC_DROPOUT_STEP, FormatG(project_->dropout_step, 4));
  CheckDlgButton(res::IDC_DROPOUT_SAVE, 1);
  return true;
}

void CDropoutDlg::OnCalculate() {
  const double lower = ReadTyped(GetDlgItemText(res::IDC_DROPOUT_LOWER));
  const double higher = ReadTyped(GetDlgItemText(res::IDC_DROPOUT_HIGHER));
  const double step = ReadTyped(GetDlgItemText(res::IDC_DROPOUT_STEP));
  // A step that is not above 0 would never reach the higher limit, and a lower limit above the
  // higher one gives no value at all: refuse both here, where the user can still mend them.
  if (!(step > 0.0)) {
    MessageBox("The step must be above 0", "Error");
    return;
  }
  if (lower > higher) {
    MessageBox("The lower limit must not be above the higher limit", "Error");
    return;
  }
  project_->dropout_lower = lower;
  project_->dropout_higher = higher;
  project_->dropout_step = step;
  if (IsDlgButtonChecked(res::IDC_DROPOUT_SAVE)) {
    ui::FileDialog file(false, "txt", "dropout_step_LRs", 0, "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    project_->SetDropoutOutputFile(file.GetPathName());
  }
  MessageBox("The LR reported in the pedigree window is\nfor the last dropout value, i.e. High");
  EndDialog(ui::IDOK);
}
