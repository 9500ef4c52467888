#include "simulation/simulation_results_dlg.h"

#include "core/project/calculation_parameters.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/reports/report_output.h"
#include "resources/simulation_templates.h"
#include "simulation/lr_statistics.h"
#include "simulation/simulation_limit_dlg.h"
#include "simulation/simulation_output.h"
#include "ui/services.h"

namespace {

constexpr int kStatistics = 9;
constexpr int kStatisticWidth = 70;

double StatisticValue(const LrStatistics& st, int k) {
  switch (k) {
    case 0: return st.median;
    case 1: return st.mean;
    case 2: return st.max;
    case 3: return st.min;
    case 4: return st.p99;
    case 5: return st.p95;
    case 6: return st.p5;
    case 7: return st.p1;
    default: return st.stdev;
  }
}

}  // namespace

int* StatisticSwitch(CalculationParameters& s, int k) {
  switch (k) {
    case 0: return &s.show_median;
    case 1: return &s.show_mean;
    case 2: return &s.show_max;
    case 3: return &s.show_min;
    case 4: return &s.show_99;
    case 5: return &s.show_95;
    case 6: return &s.show_5;
    case 7: return &s.show_1;
    default: return &s.show_stdev;
  }
}

const char* StatisticHeading(int k) {
  static const char* const kHeadings[kStatistics] = {"Median", "Mean", "Max", "Min", "99%", "95%", "5%", "1%", "Stdev"};
  return kHeadings[k];
}

CSimulationResultsDlg::CSimulationResultsDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::SimulationResultsTemplate(), parent), project_(project), settings_(project->GetParameters()) {}

void CSimulationResultsDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Check(res::IDC_SIMRES_LOG10, log10_box_);
  dx.Text(res::IDC_SIMRES_NUMERATOR_LABEL, label_text_);
}

const ui::MessageMap& CSimulationResultsDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_SIMRES_NUMERATOR, ui::Notify::SelChange, &CSimulationResultsDlg::OnNumerator},
      {res::IDC_SIMRES_LOG10, ui::Notify::Click, &CSimulationResultsDlg::OnLog10},
      {res::IDC_SIMRES_DISPLAY, ui::Notify::Click, &CSimulationResultsDlg::OnDisplay},
      {res::IDC_SIMRES_LIMIT, ui::Notify::Click, &CSimulationResultsDlg::OnLimit},
      {res::IDC_SIMRES_REPORT, ui::Notify::Click, &CSimulationResultsDlg::OnReport},
      {res::IDC_SIMRES_SAVE_DATA, ui::Notify::Click, &CSimulationResultsDlg::OnSaveData},
      {res::IDC_SIMRES_CLOSE, ui::Notify::Click, &CSimulationResultsDlg::OnCloseButton}};
  return map;
}

bool CSimulationResultsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Simulation results");
  use_log10_ = false;
  log10_box_ = 0;
  ui::ListView list = GetListView(res::IDC_SIMRES_LIST);
  list.InsertColumn(0, "Numerator", ui::Align::Left, 72);
  list.InsertColumn(1, "Denominator", ui::Align::Left, 74);
  ui::ComboBox combo = GetComboBox(res::IDC_SIMRES_NUMERATOR);
  for (const std::string& name : ShownNames(project_->pedigrees)) combo.AddString(name);
  combo.AddString("Show all");
  combo.SetCurSel(0);
  int position = 2;
  for (int k = 0; k < kStatistics; ++k)
    if (*StatisticSwitch(*settings_, k) == 1) list.InsertColumn(position++, StatisticHeading(k), ui::Align::Left, kStatisticWidth);
  list.SetExtendedStyle(true, true);
  RefillList();
  UpdateData(false);
  return true;
}

int CSimulationResultsDlg::ColumnPosition(int k) const {
  int position = 2;
  for (int j = 0; j < k; ++j) position += *StatisticSwitch(*settings_, j) == 1 ? 1 : 0;
  return position;
}

void CSimulationResultsDlg::RefillList() {
  const int selection = GetComboBox(res::IDC_SIMRES_NUMERATOR).GetCurSel();
  ui::ListView list = GetListView(res::IDC_SIMRES_LIST);
  list.DeleteAllItems();
  std::vector<const PedigreeRecord*> peds;
  for (const PedigreeRecord& p : project_->pedigrees) peds.push_back(&p);
  const int count = static_cast<int>(peds.size());
  const bool show_all = selection == count;
  const std::vector<std::string> names = ShownNames(project_->pedigrees);
  for (int n = count - 1; n >= 0; --n) {
    const bool shown = show_all || selection == n;
    if (shown) {
      for (const LrPair& pair : PairsOfNumerator(n, count)) {
        const LrStatistics st =
            ComputeLrStatistics(peds[static_cast<std::size_t>(pair.truth)]->simulation, pair, use_log10_, scratch_);
        std::string numerator = names[static_cast<std::size_t>(n)];
        if (pair.truth == n) numerator += " (TRUE)";
        std::string denominator = names[static_cast<std::size_t>(pair.denominator)];
        if (pair.truth == pair.denominator) denominator += " (TRUE)";
        list.InsertItem(0, numerator);
        list.SetItemText(0, 1, denominator);
        int column = 2;
        for (int k = 0; k < kStatistics; ++k)
          if (*StatisticSwitch(*settings_, k) == 1) list.SetItemText(0, column++, StatisticCellText(StatisticValue(st, k)));
      }
    }
    if (show_all && n != 0) list.InsertItem(0, "---------");
  }
  UpdateData(false);
}

void CSimulationResultsDlg::SwitchColumn(int k, bool on) {
  ui::ListView list = GetListView(res::IDC_SIMRES_LIST);
  const int position = ColumnPosition(k);
  if (on) {
    *StatisticSwitch(*settings_, k) = 1;
    list.InsertColumn(position, StatisticHeading(k), ui::Align::Left, kStatisticWidth);
    RefillList();
  } else {
    list.DeleteColumn(position);
    *StatisticSwitch(*settings_, k) = 0;
  }
}

void CSimulationResultsDlg::OnLog10() {
  UpdateData(true);
  use_log10_ = log10_box_ != 0;
  RefillList();
}

void CSimulationResultsDlg::OnDisplay() {
  CSimulationDisplayDlg display(this, settings_);
  display.DoModal();
}

void CSimulationResultsDlg::OnLimit() {
  CSimulationLimitDlg limits(project_, this);
  limits.DoModal();
}

void CSimulationResultsDlg::OnReport() {
  ui::FileDialog file(false, ".rtf", "Simulation_report", ui::file_flags::kOverwritePrompt,
                      "Rtf File (*.rtf)|*.rtf|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  if (file.DoModal() != ui::IDOK) return;
  const std::string path = file.GetPathName();
  std::string reason;
  if (WriteSimulationReport(*project_, path, use_log10_, &reason) != 1) {
    // A report that was not written is not opened: an older file there would pass for it.
    MessageBox(kOutputFileFailure + ("\n" + reason), "Error");
    return;
  }
  OpenWrittenFile(path);
}

void CSimulationResultsDlg::OnSaveData() {
  if (project_->pedigrees.GetCount() != 2) {
    MessageBox("Currently only works with two pedigrees");
    return;
  }
  ui::FileDialog file(false, ".txt", "Simulation_LRs", ui::file_flags::kOverwritePrompt,
                      "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  if (file.DoModal() != ui::IDOK) return;
  UpdateData(true);
  std::string reason;
  if (WriteSimulationLrFile(*project_, file.GetPathName(), log10_box_ != 0, &reason) != 0)
    MessageBox("Failed to open file\n" + reason, "Error");
}

CSimulationDisplayDlg::CSimulationDisplayDlg(CSimulationResultsDlg* parent, CalculationParameters* settings)
    : Dialog(res::SimulationDisplayTemplate(), parent), results_(parent), settings_(settings) {}

void CSimulationDisplayDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int k = 0; k < kStatistics; ++k) dx.Check(res::IDC_SIMDISP_MEDIAN + k, boxes_[k]);
}

const ui::MessageMap& CSimulationDisplayDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_SIMDISP_MEDIAN, res::IDC_SIMDISP_STDEV, ui::Notify::Click, &CSimulationDisplayDlg::OnBox},
      {res::IDC_SIMDISP_CLOSE, ui::Notify::Click, &CSimulationDisplayDlg::OnCloseButton}};
  return map;
}

bool CSimulationDisplayDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Display");
  for (int k = 0; k < kStatistics; ++k) boxes_[k] = *StatisticSwitch(*settings_, k) == 1 ? 1 : 0;
  UpdateData(false);
  return true;
}

void CSimulationDisplayDlg::OnBox(int id) {
  UpdateData(true);
  const int k = id - res::IDC_SIMDISP_MEDIAN;
  const bool on = boxes_[k] != 0;
  if (on == (*StatisticSwitch(*settings_, k) == 1)) return;
  results_->SwitchColumn(k, on);
}
