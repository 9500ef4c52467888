#include "case/advanced_dlg.h"

#include <optional>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/project/calculation_parameters.h"
#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "case/window_messages.h"
#include "resources/case_templates.h"
#include "ui/services.h"
#include "ui/typed_number.h"

namespace {

// The largest number of decimals worth asking for: a double holds 17 significant digits.
constexpr int kMaxDecimals = 17;

constexpr char kLogisticInformation[] =
    "INFORMATION: This option is for advanced users of Genarium.\n"
    "Beta0 and Beta1 corresponds to logistic regression parameters,\n"
    " ln(p/(1-p))=Beta0+Beta1*ln(H), where p is the dropout probability and H is the peak height.\n"
    "See http://en.wikipedia.org/wiki/Logistic_regression for more on logistic regression.";

// A typed number, read whole as every typed field is; none for text that is no number.
std::optional<double> ReadNumber(const std::string& text) { return ui::ReadTypedNumber(text); }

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

CAdvancedDlg::CAdvancedDlg(MatrixViewer view_matrix, ui::Window* parent)
    : Dialog(res::AdvancedTemplate(), parent), view_matrix_(std::move(view_matrix)) {}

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
  EnableDlgItem(res::IDC_ADV_VIEW_MATRIX, static_cast<bool>(view_matrix_));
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
  const std::optional<long long> value = ui::ReadTypedWholeNumber(GetDlgItemText(res::IDC_ADV_MISMATCHES));
  if (value && *value > 0) project_->allowed_mismatches = IntegerPart(static_cast<double>(*value));
  EnableDlgItem(res::IDC_ADV_MISMATCHES, false);
}

void CAdvancedDlg::OnForceMinor() {
  if (IsDlgButtonChecked(res::IDC_ADV_FORCE_MINOR) == 0) return;
  MessageBox("INFORMATION: By forcing the use of minor allele frequencies,\n"
             "the total sum of the allele frequencies may exceed 1",
             "Warning");
}

void CAdvancedDlg::OnViewMatrix() {
  if (view_matrix_) view_matrix_(*project_, this);
}

bool CAdvancedDlg::ReadProbability(const std::string& text, const char* what, double& value) {
  const std::optional<double> read = ReadNumber(text);
  if (!read) {
    MessageBox(std::string(what) + " must be a double between 0.0 and 1.0");
    return false;
  }
  value = *read;
  if (value < 0.0 || value > 1.0) {
    MessageBox(std::string(what) + " must be between 0.0 and 1.0");
    return false;
  }
  return true;
}

void CAdvancedDlg::OnSave() {
  UpdateData(true);
  ProjectData& p = *project_;

  // Every field is read and checked before anything is stored, so a refusal changes nothing.
  const std::optional<long long> decimals_read = ui::ReadTypedWholeNumber(decimals_);
  if (!decimals_read) {
    MessageBox(ui::NotANumberMessage("Number of decimals", decimals_, true));
    return;
  }
  if (*decimals_read < 1) {
    MessageBox("The number of decimals must be a positive value");
    return;
  }
  if (*decimals_read > kMaxDecimals) {
    MessageBox("The number of decimals must be at most " + std::to_string(kMaxDecimals));
    return;
  }
  const int decimals = static_cast<int>(*decimals_read);

  double beta0 = p.beta0;
  double beta1 = p.beta1;
  if (use_logistic_ != 0) {
    const std::optional<double> beta0_read = ReadNumber(beta0_);
    if (!beta0_read || !(*beta0_read > 0.0)) {
      MessageBox("Beta0 must be a positive float");
      return;
    }
    const std::optional<double> beta1_read = ReadNumber(beta1_);
    if (!beta1_read) {
      MessageBox(ui::NotANumberMessage("Beta1", beta1_));
      return;
    }
    beta0 = *beta0_read;
    beta1 = *beta1_read;
  }

  std::optional<long long> mismatches;
  if (quick_search_ != 0) {
    mismatches = ui::ReadTypedWholeNumber(mismatches_);
    if (!mismatches) {
      MessageBox(ui::NotANumberMessage("Number of allowed mismatches", mismatches_, true));
      return;
    }
    if (*mismatches < 0) {
      MessageBox("The number of allowed mismatches must be 0 or more");
      return;
    }
  }

  double typing_error = 0.0;
  double dropout = 0.0;
  double drop_in = 0.0;
  if (!ReadProbability(typing_error_, "Typing error", typing_error)) return;
  if (!ReadProbability(dropout_, "Dropout probability", dropout)) return;
  if (!ReadProbability(drop_in_, "Dropin probability", drop_in)) return;

  if (use_logistic_ != 0 && beta1 == 0.0 &&
      MessageBox("Beta1=0 is equal to a dropout model which is independent of peak heights. Continue?",
                 "Notification", ui::MB_YESNO) != ui::IDYES)
    return;
  p.logistic_dropout = use_logistic_ != 0;
  if (p.logistic_dropout) {
    p.beta0 = beta0;
    p.beta1 = beta1;
  }
  if (mismatches) p.allowed_mismatches = IntegerPart(static_cast<double>(*mismatches));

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

  if (CalculationParameters* parameters = p.GetParameters()) {
    parameters->typing_error = typing_error;
    parameters->dropout = dropout;
    parameters->drop_in = drop_in;
  }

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
