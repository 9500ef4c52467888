#include "case/parameters_dlg.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "io/reports/report_format.h"
#include "resources/pedigree_templates.h"
#include "ui/typed_number.h"

namespace {

// A typed field read whole; none for text that is no number (or, for an integer field, no
// whole number).
std::optional<double> ReadTyped(const std::string& text, bool integer) {
  if (!integer) return ui::ReadTypedNumber(text);
  const std::optional<long long> whole = ui::ReadTypedWholeNumber(text);
  if (!whole) return std::nullopt;
  return static_cast<double>(*whole);
}

}  // namespace

CParametersDlg::CParametersDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::ParametersTemplate(), parent), project_(project) {}

const ui::MessageMap& CParametersDlg::Messages() const {
  static const ui::MessageMap map{{res::IDC_PARAM_SAVE, ui::Notify::Click, &CParametersDlg::OnSave},
                                  {res::IDC_PARAM_YES, ui::Notify::Click, &CParametersDlg::OnYes},
                                  {res::IDC_PARAM_NO, ui::Notify::Click, &CParametersDlg::OnNo}};
  return map;
}

bool CParametersDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Set Parameters");
  const CalculationParameters& p = *project_->GetParameters();
  SetDlgItemText(res::IDC_PARAM_GENERATION, FormatG(p.generation_parameter, 3));
  SetDlgItemText(res::IDC_PARAM_MAX_GENERATIONS, std::to_string(p.max_generations));
  SetDlgItemText(res::IDC_PARAM_INBREEDING, FormatG(p.inbreeding, 3));
  SetDlgItemText(res::IDC_PARAM_PROMISCUITY, FormatG(p.promiscuity, 3));
  SetDlgItemText(res::IDC_PARAM_THETA, FormatG(p.theta, 3));
  use_case_dna_ = p.use_case_dna ? 1 : 0;
  CheckRadioButton(res::IDC_PARAM_YES, res::IDC_PARAM_NO, use_case_dna_ ? res::IDC_PARAM_YES : res::IDC_PARAM_NO);
  return true;
}

void CParametersDlg::OnYes() { use_case_dna_ = 1; }
void CParametersDlg::OnNo() { use_case_dna_ = 0; }

void CParametersDlg::OnSave() {
  CalculationParameters& p = *project_->GetParameters();
  struct Field {
    int id;
    bool integer;
    double refusal;
    const char* message;
    double value = 0.0;
  };
  Field fields[] = {
      {res::IDC_PARAM_GENERATION, false, 0.0, "Incorrect generation parameter, must be a positive"},
      {res::IDC_PARAM_MAX_GENERATIONS, true, 0.0, "Incorrect maximum generation parameter, must be a positive"},
      {res::IDC_PARAM_INBREEDING, false, -1.0, "Incorrect inbreeding parameter"},
      {res::IDC_PARAM_PROMISCUITY, false, -1.0, "Incorrect promiscuity parameter"},
      {res::IDC_PARAM_THETA, false, -1.0, "Incorrect kinship parameter"}};
  for (Field& f : fields) {
    const std::optional<double> read = ReadTyped(GetDlgItemText(f.id), f.integer);
    if (!read || *read == f.refusal) {
      MessageBox(f.message, "Error");
      return;
    }
    f.value = *read;
  }
  const double theta = fields[4].value;
  if (!(theta >= 0.0 && theta < 1.0)) {
    MessageBox("Incorrect kinship parameter, must be between 0.0 and 1.0", "Error");
    return;
  }
  p.use_case_dna = use_case_dna_ != 0;
  p.generation_parameter = fields[0].value;
  // Far beyond any pedigree's depth; keeps the conversion to int defined.
  p.max_generations = static_cast<int>(std::clamp(fields[1].value, -1e6, 1e6));
  p.inbreeding = fields[2].value;
  p.promiscuity = fields[3].value;
  p.theta = theta;
  project_->InvalidateResults();
  EndDialog(ui::IDOK);
}
