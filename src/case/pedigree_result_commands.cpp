// The pedigrees window's commands on results: Calculate, Scale, Sort, View result, Save results.

#include <algorithm>
#include <string>

#include "case/compare_dna_dlg.h"
#include "case/dropout_dlg.h"
#include "case/pedigree_calculation.h"
#include "case/pedigrees_dlg.h"
#include "case/progress_dlg.h"
#include "core/project/message_name.h"
#include "resources/shell_ids.h"
#include "core/engine/engine.h"
#include "core/project/project_data.h"
#include "io/reports/lr_file.h"
#include "io/reports/lr_table.h"
#include "case/report_dlg.h"
#include "io/reports/report_output.h"
#include "io/reports/report_writer.h"
#include "io/project_file/save_before_run.h"
#include "resources/app_strings.h"
#include "resources/pedigree_templates.h"
#include "ui/services.h"

namespace {

constexpr char kTxtFilter[] = "Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr char kReportFilter[] = "Rtf File (*.rtf)|*.rtf|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr char kCsvFilter[] = "csv File (*.csv)|*.csv|Txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr char kTabFilter[] = "txt File (*.txt)|*.txt|All Files (*.*)|*.*||";
// Said by every command that reads the case's results while they are not current.
constexpr char kCalculateFirst[] = "Perform calculations before reviewing the results";

// The chosen path of a save-file dialog with the overwrite prompt, or empty when cancelled.
std::string AskSavePath(const char* extension, const std::string& name, const char* filter, ui::Window* owner) {
  ui::FileDialog dialog(false, extension, name, ui::file_flags::kOverwritePrompt, filter, owner);
  return dialog.DoModal() == ui::IDOK ? dialog.GetPathName() : std::string();
}

}  // namespace

bool CPedigreesDlg::RefusedWithoutCurrentResults() {
  if (ResultsAvailable(*project_)) return false;
  // The list shows what the message says: no results.
  RefreshPedigreeList();
  MessageBox(kCalculateFirst, "Error");
  return true;
}

bool CPedigreesDlg::SaveBeforeCalculation() {
  const bool go_on = SaveProjectBeforeRun(*project_, *this, "Save project before calculations?",
                                          [](int code, const std::string& path, const std::string& reason) {
                                            return code == -1 ? std::string(res::kNoDatabaseToSave)
                                                              : res::kCouldNotSave + path + "\n" + reason;
                                          });
  // A first save names the project after its file: this window shows the name it has now.
  SetDlgItemText(res::IDC_PEDS_PROJECT_NAME, "Project name: " + MessageName(project_->GetName()));
  return go_on;
}

void CPedigreesDlg::RunDropoutDialog() {
  CDropoutDlg dialog(project_, this);
  dialog.DoModal();
}

PedigreeComputation CPedigreesDlg::ComputeWithProgress(const std::vector<int>* dropout_persons) {
  const kinship_engine* engine = project_->GetEngine(0);
  const long long steps = static_cast<long long>(dropout_persons ? 1 : engine->pedigrees.pedigree_count) *
                          engine->system_count;
  int maximum = static_cast<int>(std::clamp<long long>(steps, 1, 1 << 30));
  CProgressDlg progress("Calculate", 1, maximum, this, true);
  progress.Open();
  CalculationWatch watch;
  // Runs on this thread while the likelihoods are computed. Cancel is looked at first: a run that
  // ends while Cancel waits still counts as cancelled, as the user asked.
  watch.poll = [&](int pedigree, int system, long long done, long long total) {
    if (progress.CancelRequested()) return true;
    const PedigreeRecord* record = pedigree >= 0 ? project_->pedigrees.GetAt(pedigree + 1) : nullptr;
    const ItemList<AlleleSystem>* systems = project_->GetActiveSystems();
    const AlleleSystem* marker = systems ? systems->GetAt(system + 1) : nullptr;
    progress.SetStatusText(CalculationProgressText(record ? record->GetName() : std::string(),
                                                   marker ? marker->GetName() : std::string(), done, total));
    if (total > maximum) {  // a dropout sweep counts its values too
      maximum = static_cast<int>(std::min<long long>(total, 1 << 30));
      progress.GetProgressBar(res::IDC_PROGRESS_BAR).SetRange(1, maximum);
    }
    progress.GetProgressBar(res::IDC_PROGRESS_BAR).SetPos(static_cast<int>(std::min<long long>(done, maximum)));
    progress.UpdateWindow();
    return false;
  };
  PedigreeComputation computation = dropout_persons ? ComputeUnderDropout(*project_, *dropout_persons, watch)
                                                    : ComputeWithEngine(*project_, threads_, watch);
  if (!computation.cancelled && progress.CancelRequested()) computation.cancelled = true;
  progress.DestroyWindow();
  return computation;
}

void CPedigreesDlg::OnCalculate() {
  const std::vector<int> dropout_persons = DropoutPersons(*project_);
  if (!SaveBeforeCalculation()) return;
  if (project_->GetEngine(0)->pedigrees.pedigree_count == 0) return;

  bool under_dropout = false;
  if (!dropout_persons.empty()) {
    bool any_system = false;
    for (bool flag : DropoutSystems(*project_)) any_system = any_system || flag;
    under_dropout = project_->dropout_step != -1.0 || any_system;
    if (project_->dropout_step != -1.0) RunDropoutDialog();
  }
  const PedigreeComputation computation =
      ComputeWithProgress(under_dropout ? &dropout_persons : nullptr);
  // Cancelled: the earlier results and the case stay as they were.
  if (computation.cancelled) return;
  if (!computation.failure.empty()) {
    // No partial or earlier value may stand as this calculation's result.
    project_->InvalidateResults();
    RefreshPedigreeList();
    MessageBox("The calculation failed.\n" + computation.failure, "Error");
    return;
  }
  StoreCalculationResults(*project_, computation);
  RefreshPedigreeList();
  if (!computation.warning.empty()) MessageBox(computation.warning, "Notification");
}

void CPedigreesDlg::OnScale() {
  if (project_->pedigrees.IsEmpty() || ResultList().GetSelectionMark() < 0) return;
  // Rescaled, results that are not current would come back as current ones.
  if (RefusedWithoutCurrentResults()) return;
  const int selected = ResultList().GetSelectionMark() + 1;
  if (!ScaleToPedigree(*project_, selected)) {
    if (project_->pedigrees.GetAt(selected) != nullptr) MessageBox("Cannot scale a pedigree with zero likelihood");
    return;
  }
  RefreshPedigreeList();
}

void CPedigreesDlg::OnSort() {
  if (RefusedWithoutCurrentResults()) return;
  ResultList().DeleteAllItems();
  SortByPosterior(*project_);
  RefreshPedigreeList();
}

void CPedigreesDlg::OnViewResult() {
  if (NothingSelected()) {
    MessageBox("Select/Create Pedigree", "Error");
    return;
  }
  if (RefusedWithoutCurrentResults()) return;
  const PedigreeRecord* record = project_->pedigrees.GetAt(ResultList().GetSelectionMark() + 1);
  CCompareDNADlg dialog(project_->persons, project_, true, record, this);
  dialog.DoModal();
}

void CPedigreesDlg::OnSaveResults() {
  ItemList<PedigreeRecord>& pedigrees = project_->pedigrees;
  if (pedigrees.IsEmpty()) {
    MessageBox("Nothing to export", "Notification");
    return;
  }
  // A file written is what the list shows: never results that are not current.
  if (RefusedWithoutCurrentResults()) return;

  const PedigreeRecord* lr_record = nullptr;
  const int mark = ResultList().GetSelectionMark();
  if (mark >= 0) lr_record = pedigrees.GetAt(mark + 1);
  else if (pedigrees.GetCount() > 1) lr_record = pedigrees.GetAt(pedigrees.GetAt(1)->reference ? 2 : 1);

  CReportDlg report(this);
  const int code = report.DoModal();
  if (code < kReportLrFile || code > kReportTableTab) return;
  const std::string name = project_->GetName();
  std::string written;
  int result = 0;
  auto write_report = [&](int depth, const std::string& path) {
    written = path;
    if (depth == 1)
      result = WriteSimpleReport(*project_, path, &pedigrees, project_->persons, project_->databases,
                                 project_->known_relations, name);
    else if (depth == 2)
      result = WriteModerateReport(*project_, path, name, pedigrees, project_->persons, project_->databases,
                                   project_->known_relations);
    else
      result = WriteCompleteReport(*project_, path, name, pedigrees, project_->persons, project_->databases,
                                   project_->known_relations);
  };
  if (code <= kReportLrAndComplete) {
    const std::string path = AskSavePath("txt", name + "LR", kTxtFilter, this);
    if (path.empty()) return;
    if (lr_record == nullptr) {
      MessageBox("Select pedigree to export LR from", "Error");
      return;
    }
    if (WriteLrOnlyFile(path, lr_record->lr) != 0) return;
    if (code == kReportLrFile) return;
  }
  if (code >= kReportLrAndSimple && code <= kReportComplete) {
    const std::string path = AskSavePath("rtf", name + "report", kReportFilter, this);
    if (path.empty()) return;
    const int depth = code <= kReportLrAndComplete ? code - 1 : code - 4;
    write_report(depth, path);
  } else {
    const bool tab = code == kReportTableTab;
    const std::string path = AskSavePath(tab ? "txt" : "csv", name, tab ? kTabFilter : kCsvFilter, this);
    if (path.empty()) return;
    written = path;
    result = ExportLrTable(*project_, path, tab ? 1 : 0);
  }
  FinishOutputFile(result, written, report.GetOpenReport() != 0);
}
