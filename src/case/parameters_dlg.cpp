#include "case/parameters_dlg.h"

#include <algorithm>
#include <cmath>

#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "io/report_format.h"
#include "resources/pedigree_templates.h"

namespace {

// The plain conversion of a typed number (a point as decimal mark, 0 when the text starts with
// none), then, when that gave 0, the reading that also takes a comma and gives -1 for no number.
double ReadTyped(const std::string& text, bool integer) {
  double v = 0.0;
  if (!ReadLeadingNumber(text, v)) v = 0.0;
  if (integer) v = std::trunc(v);
  if (v == 0.0) v = ParseDecimal(text);
  return v;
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
  p.use_case_dna = use_case_dna_ != 0;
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
    f.value = ReadTyped(GetDlgItemText(f.id), f.integer);
    if (f.value == f.refusal) {
      MessageBox(f.message, "Error");
      return;
    }
  }
  const double theta = fields[4].value;
  if (!(theta >= 0.0 && theta < 1.0)) {
    MessageBox("Incorrect kinship parameter, must be between 0.0 and 1.0", "Error");
    return;
  }
  p.generation_parameter = fields[0].value;
  // Far beyond any pedigree's depth; keeps the conversion to int defined.
  p.max_generations = static_cast<int>(std::clamp(fields[1].value, -1e6, 1e6));
  p.inbreeding = fields[2].value;
  p.promiscuity = fields[3].value;
  p.theta = theta;
  project_->InvalidateResults();
  EndDialog(ui::IDOK);
}
