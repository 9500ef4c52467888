#include "case/dropout_dlg.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "io/reports/report_format.h"
#include "resources/pedigree_templates.h"
#include "ui/services.h"
#include "ui/typed_number.h"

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
  double values[3] = {};
  const std::pair<int, const char*> fields[3] = {
      {res::IDC_DROPOUT_LOWER, "Lower limit"}, {res::IDC_DROPOUT_HIGHER, "Higher limit"}, {res::IDC_DROPOUT_STEP, "Step"}};
  for (int i = 0; i < 3; ++i) {
    const std::string text = GetDlgItemText(fields[i].first);
    const std::optional<double> read = ui::ReadTypedNumber(text);
    if (!read) {
      MessageBox(ui::NotANumberMessage(fields[i].second, text), "Error");
      return;
    }
    values[i] = *read;
  }
  const double lower = values[0];
  const double higher = values[1];
  const double step = values[2];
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
