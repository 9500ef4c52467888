#include "case/advanced_dlg.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/project/calculation_parameters.h"
#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "ui/services.h"

namespace {

CAdvancedDlg::MatrixViewer& Viewer() {
  static CAdvancedDlg::MatrixViewer viewer;
  return viewer;
}

// The largest number of decimals worth asking for: a double holds 17 significant digits.
constexpr int kMaxDecimals = 17;

constexpr char kLogisticInformation[] =
    "INFORMATION: This option is for advanced users of Genarium.\n"
    "Beta0 and Beta1 corresponds to logistic regression parameters,\n"
    " ln(p/(1-p))=Beta0+Beta1*ln(H), where p is the dropout probability and H is the peak height.\n"
    "See http://en.wikipedia.org/wiki/Logistic_regression for more on logistic regression.";

// The number a text starts with (after blanks), 0 when it starts with none, as the standard
// text-to-number conversion reads it.
double ReadNumber(const std::string& text) {
  double value = 0.0;
  return ReadLeadingNumber(text, value) ? value : 0.0;
}

// The integer a text starts with (after blanks, with an optional sign), 0 when none; a value
// beyond the int range reads as 0 too, so that it is refused rather than wrapped.
int ReadInteger(const std::string& text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  if (text[start] == '+') ++start;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

// The integer part of a number read from text, clamped to the int range.
int IntegerPart(double value) {
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

std::string FormatFixed(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

}  // namespace

void CAdvancedDlg::SetMatrixViewer(MatrixViewer viewer) {
  Viewer() = std::move(viewer);
}

bool CAdvancedDlg::HasMatrixViewer() {
  return static_cast<bool>(Viewer());
}

CAdvancedDlg::CAdvancedDlg(ui::Window* parent) : Dialog(res::AdvancedTemplate(), parent) {}

void CAdvancedDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_ADV_DECIMALS, decimals_);
  dx.Text(res::IDC_ADV_MISMATCHES, mismatches_);
  dx.Text(res::IDC_ADV_BETA0, beta0_);
  dx.Text(res::IDC_ADV_BETA1, beta1_);
  dx.Text(res::IDC_ADV_TYPING_ERROR, typing_error_);
  dx.Text(res::IDC_ADV_DROPOUT, dropout_);
  dx.Text(res::IDC_ADV_DROPIN, drop_in_);
  dx.Check(res::IDC_ADV_USE_LOGISTIC, use_logistic_);
  dx.Check(res::IDC_ADV_SWEEP, sweep_);
  dx.Check(res::IDC_ADV_QUICK_SEARCH, quick_search_);
  dx.Check(res::IDC_ADV_SAVE_GENOTYPES, save_genotypes_);
  dx.Check(res::IDC_ADV_SAVE_COMPLETE, save_complete_);
  dx.Check(res::IDC_ADV_FORCE_MINOR, force_minor_);
  dx.ComboIndex(res::IDC_ADV_MODE, mode_);
}

const ui::MessageMap& CAdvancedDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_ADV_USE_LOGISTIC, ui::Notify::Click, &CAdvancedDlg::OnUseLogistic},
      {res::IDC_ADV_SWEEP, ui::Notify::Click, &CAdvancedDlg::OnSweep},
      {res::IDC_ADV_QUICK_SEARCH, ui::Notify::Click, &CAdvancedDlg::OnQuickSearch},
      {res::IDC_ADV_FORCE_MINOR, ui::Notify::Click, &CAdvancedDlg::OnForceMinor},
      {res::IDC_ADV_VIEW_MATRIX, ui::Notify::Click, &CAdvancedDlg::OnViewMatrix},
      {res::IDC_ADV_SAVE, ui::Notify::Click, &CAdvancedDlg::OnSave},
      {res::IDC_ADV_CLOSE, ui::Notify::Click, &CAdvancedDlg::OnCloseButton}};
  return map;
}

bool CAdvancedDlg::OnInitDialog() {
  const ProjectData& p = *project_;
  const CalculationParameters* parameters = p.GetParameters();
  decimals_ = std::to_string(p.decimals);
  mismatches_ = std::to_string(p.allowed_mismatches);
  use_logistic_ = p.logistic_dropout ? 1 : 0;
  beta0_ = p.logistic_dropout ? FormatFixed(p.beta0) : std::string();
  beta1_ = p.logistic_dropout ? FormatFixed(p.beta1) : std::string();
  sweep_ = p.dropout_step != -1.0 ? 1 : 0;
  quick_search_ = p.quick_search ? 1 : 0;
  save_genotypes_ = p.save_genotype_data ? 1 : 0;
  save_complete_ = p.save_complete_data ? 1 : 0;
  force_minor_ = p.force_minor_allele_frequency ? 1 : 0;
  typing_error_ = parameters ? FormatReal(parameters->typing_error) : std::string("0");
  dropout_ = parameters ? FormatReal(parameters->dropout) : std::string("0");
  drop_in_ = parameters ? FormatReal(parameters->drop_in) : std::string("0");

  ui::ComboBox modes = GetComboBox(res::IDC_ADV_MODE);
  for (const char* entry : {"1. Unspecified", "2. Normal (Casework)", "3. DVI", "4. Familial searching"})
    modes.AddString(entry);
  mode_ = p.mode >= 0 && p.mode <= 3 ? p.mode : 0;

  Dialog::OnInitDialog();
  SetWindowText("Advanced");
  EnableDlgItem(res::IDC_ADV_BETA0, use_logistic_ != 0);
  EnableDlgItem(res::IDC_ADV_BETA1, use_logistic_ != 0);
  EnableDlgItem(res::IDC_ADV_MISMATCHES, quick_search_ != 0);
  EnableDlgItem(res::IDC_ADV_VIEW_MATRIX, HasMatrixViewer());
  return true;
}

void CAdvancedDlg::OnUseLogistic() {
  const bool on = IsDlgButtonChecked(res::IDC_ADV_USE_LOGISTIC) != 0;
  EnableDlgItem(res::IDC_ADV_BETA0, on);
  EnableDlgItem(res::IDC_ADV_BETA1, on);
  if (!on) return;
  MessageBox(kLogisticInformation, "Notification");
  SetDlgItemText(res::IDC_ADV_BETA0, FormatFixed(project_->beta0));
  SetDlgItemText(res::IDC_ADV_BETA1, FormatFixed(project_->beta1));
}

void CAdvancedDlg::OnSweep() {
  if (IsDlgButtonChecked(res::IDC_ADV_SWEEP) == 0) return;
  MessageBox("INFORMATION: This option is for advanced users of Genarium.\n"
             "Genarium will test different dropout probabilities",
             "Notification");
}

void CAdvancedDlg::OnQuickSearch() {
  if (IsDlgButtonChecked(res::IDC_ADV_QUICK_SEARCH) != 0) {
    EnableDlgItem(res::IDC_ADV_MISMATCHES, true);
    SetDlgItemText(res::IDC_ADV_MISMATCHES, std::to_string(project_->allowed_mismatches));
    return;
  }
  // Stored at once: the count survives even when the dialog is closed without Save.
  const double value = ReadNumber(GetDlgItemText(res::IDC_ADV_MISMATCHES));
  if (value > 0.0) project_->allowed_mismatches = IntegerPart(value);
  EnableDlgItem(res::IDC_ADV_MISMATCHES, false);
}

void CAdvancedDlg::OnForceMinor() {
  if (IsDlgButtonChecked(res::IDC_ADV_FORCE_MINOR) == 0) return;
  MessageBox("INFORMATION: By forcing the use of minor allele frequencies,\n"
             "the total sum of the allele frequencies may exceed 1",
             "Warning");
}

void CAdvancedDlg::OnViewMatrix() {
  if (Viewer()) Viewer()(*project_, this);
}

bool CAdvancedDlg::ReadProbability(const std::string& text, const char* what, double& value) {
  value = ReadNumber(text);
  const bool zero_text = text == "0" || text == "0.0" || text == "0.00" || text == "0.000";
  if (value == 0.0 && !zero_text) {
    MessageBox(std::string(what) + " must be a double between 0.0 and 1.0");
    return false;
  }
  if (value < 0.0 || value > 1.0) {
    MessageBox(std::string(what) + " must be between 0.0 and 1.0");
    return false;
  }
  return true;
}

void CAdvancedDlg::OnSave() {
  UpdateData(true);
  ProjectData& p = *project_;

  const int decimals = ReadInteger(decimals_);
  if (decimals < 1) {
    MessageBox("The number of decimals must be a positive value");
    return;
  }
  if (decimals > kMaxDecimals) {
    MessageBox("The number of decimals must be at most " + std::to_string(kMaxDecimals));
    return;
  }

  if (use_logistic_ != 0) {
    const double beta0 = ReadNumber(beta0_);
    if (!(beta0 > 0.0)) {
      MessageBox("Beta0 must be a positive float");
      return;
    }
    const double beta1 = ReadNumber(beta1_);
    if (beta1 == 0.0 &&
        MessageBox("Beta1=0 is equal to a dropout model which is independent of peak heights. Continue?",
                   "Notification", ui::MB_YESNO) != ui::IDYES)
      return;
    p.beta0 = beta0;
    p.beta1 = beta1;
    p.logistic_dropout = true;
  } else {
    p.logistic_dropout = false;
  }

  if (quick_search_ != 0) {
    const double mismatches = ReadNumber(mismatches_);
    if (mismatches < 0.0) {
      MessageBox("The number of allowed mismatches must be 0 or more");
      return;
    }
    if (mismatches != 0.0 || mismatches_ == "0") p.allowed_mismatches = IntegerPart(mismatches);
  }

  p.decimals = decimals;
  p.dropout_lower = 0.0;
  p.dropout_higher = 0.5;
  p.dropout_step = sweep_ != 0 ? 0.1 : -1.0;
  p.save_genotype_data = save_genotypes_ != 0;
  p.save_complete_data = save_complete_ != 0;
  p.SetForceMinorAlleleFrequency(force_minor_ != 0, WindowMessages());
  p.quick_search = quick_search_ != 0;

  if (mode_ >= 0 && mode_ != p.GetMode()) {
    MessageBox("Changing the mode will also change what is saved", "Notification");
    p.SetMode(mode_);
  }

  CalculationParameters* parameters = p.GetParameters();
  double value = 0.0;
  if (!ReadProbability(typing_error_, "Typing error", value)) return;
  if (parameters) parameters->typing_error = value;
  if (!ReadProbability(dropout_, "Dropout probability", value)) return;
  if (parameters) parameters->dropout = value;
  if (!ReadProbability(drop_in_, "Dropin probability", value)) return;
  if (parameters) parameters->drop_in = value;

  p.InvalidateResults();
  EndDialog(ui::IDOK);
}

void CAdvancedDlg::OnCloseButton() {
  if (MessageBox("Close without saving?", "Notification", ui::MB_YESNO) == ui::IDYES)
    EndDialog(ui::IDCANCEL);
}

void CAdvancedDlg::OnCancel() {
  OnCloseButton();
}

void CAdvancedDlg::OnClose() {
  OnCloseButton();
}
