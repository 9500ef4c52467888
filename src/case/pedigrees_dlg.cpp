#include "case/pedigrees_dlg.h"

#include <cmath>
#include <vector>

#include "case/add_pedigree_dlg.h"
#include "case/generate_peds_dlg.h"
#include "case/included_systems_dlg.h"
#include "case/parameters_dlg.h"
#include "case/progress_dlg.h"
#include "case/ratio_text.h"
#include "case/pedigree_calculation.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/message_name.h"
#include "core/project/pedigree_results.h"
#include "core/project/project_data.h"
#include "io/reports/report_format.h"
#include "resources/app_strings.h"
#include "resources/pedigree_templates.h"

namespace {

// A value that is not a number is never shown as "nan".
std::string Shown(double value, int precision) {
  if (std::isnan(value)) return "-";
  return FormatG(value, precision);
}

// The LR as the list shows it. An LR beyond the range of a double is stored as infinity or 0 with
// its logarithm beside it; it is shown from the logarithm.
std::string ShownLr(const PedigreeRecord& record, int precision) {
  const bool out_of_range = std::isfinite(record.ln_lr) && (std::isinf(record.lr) || record.lr == 0.0);
  return out_of_range ? RatioTextFromLog(record.ln_lr, precision) : Shown(record.lr, precision);
}

}  // namespace

CPedigreesDlg::CPedigreesDlg(ProjectData* project, SimulationOpener simulate, ui::Window* parent)
    : Dialog(res::PedigreesTemplate(), parent), project_(project), simulate_(std::move(simulate)) {}

CPedigreesDlg::~CPedigreesDlg() { CloseIncludedSystems(); }

const ui::MessageMap& CPedigreesDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_PEDS_GENERATE, ui::Notify::Click, &CPedigreesDlg::OnGenerate},
      {res::IDC_PEDS_ADD, ui::Notify::Click, &CPedigreesDlg::OnAdd},
      {res::IDC_PEDS_EDIT, ui::Notify::Click, &CPedigreesDlg::OnEdit},
      {res::IDC_PEDS_LIST, ui::Notify::DoubleClick, &CPedigreesDlg::OnEdit},
      {res::IDC_PEDS_REMOVE, ui::Notify::Click, &CPedigreesDlg::OnRemove},
      {res::IDC_PEDS_REMOVE_ALL, ui::Notify::Click, &CPedigreesDlg::OnRemoveAll},
      {res::IDC_PEDS_PARAMETERS, ui::Notify::Click, &CPedigreesDlg::OnParameters},
      {res::IDC_PEDS_INCLUDED, ui::Notify::Click, &CPedigreesDlg::OnIncludedSystems},
      {res::IDC_PEDS_DISPLAY, ui::Notify::Click, &CPedigreesDlg::OnDisplay},
      {res::IDC_PEDS_SIMULATE, ui::Notify::Click, &CPedigreesDlg::OnSimulate},
      {res::IDC_PEDS_CALCULATE, ui::Notify::Click, &CPedigreesDlg::OnCalculate},
      {res::IDC_PEDS_SCALE, ui::Notify::Click, &CPedigreesDlg::OnScale},
      {res::IDC_PEDS_SORT, ui::Notify::Click, &CPedigreesDlg::OnSort},
      {res::IDC_PEDS_VIEW_RESULT, ui::Notify::Click, &CPedigreesDlg::OnViewResult},
      {res::IDC_PEDS_SAVE_RESULTS, ui::Notify::Click, &CPedigreesDlg::OnSaveResults}};
  return map;
}

ui::ListView CPedigreesDlg::ResultList() { return GetListView(res::IDC_PEDS_LIST); }

bool CPedigreesDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Pedigrees");
  const CalculationParameters& p = *project_->GetParameters();
  const int prior = p.display_prior ? 1 : 0;
  const int posterior = p.display_posterior ? 1 : 0;
  const int lr = p.display_lr ? 1 : 0;
  ui::ListView list = ResultList();
  list.InsertColumn(0, "Pedigree", ui::Align::Left, 70);
  if (prior) list.InsertColumn(1, "Prior", ui::Align::Center, 42);
  if (posterior) list.InsertColumn(prior + 1, "Posterior", ui::Align::Center, 89);
  if (lr) InsertResultColumn(3);
  if (p.display_likelihood) list.InsertColumn(lr + posterior + prior + 1, "Ln likelihood", ui::Align::Left, 73);
  SetDlgItemText(res::IDC_PEDS_ACTIONS_GROUP, "Actions");
  SetDlgItemText(res::IDC_PEDS_OPTIONS_GROUP, "Options");
  SetDlgItemText(res::IDC_PEDS_PROJECT_NAME, "Project name: " + MessageName(project_->GetName()));
  RefreshPedigreeList();
  list.SetExtendedStyle(true, true);
  return true;
}

void CPedigreesDlg::InsertResultColumn(int kind) {
  const CalculationParameters& p = *project_->GetParameters();
  const int prior = p.display_prior ? 1 : 0;
  const int posterior = p.display_posterior ? 1 : 0;
  const int lr = p.display_lr ? 1 : 0;
  ui::ListView list = ResultList();
  switch (kind) {
    case 1: list.InsertColumn(1, "Prior", ui::Align::Center, 42); break;
    case 2: list.InsertColumn(prior + 1, "Posterior", ui::Align::Center, 89); break;
    case 3: list.InsertColumn(prior + posterior + 1, "Likelihood Ratio", ui::Align::Center, 108); break;
    case 4: list.InsertColumn(lr + posterior + prior + 1, "Ln likelihood", ui::Align::Left, 73); break;
    default: list.InsertColumn(1, "", ui::Align::Left, 50); break;
  }
  RefreshPedigreeList();
}

void CPedigreesDlg::RefreshPedigreeList() {
  if (!IsOpen()) return;
  const bool results_available = ResultsAvailable(*project_);
  ui::ListView list = ResultList();
  list.DeleteAllItems();
  const CalculationParameters& p = *project_->GetParameters();
  const int prior = p.display_prior ? 1 : 0;
  const int posterior = p.display_posterior ? 1 : 0;
  const int lr = p.display_lr ? 1 : 0;
  const int count = project_->pedigrees.GetCount();
  const std::vector<bool> used = CalculatedSystems(*project_, project_->persons);
  std::vector<const PedigreeRecord*> records;
  records.reserve(count);
  for (const PedigreeRecord& record : project_->pedigrees) records.push_back(&record);
  const std::vector<std::string> names = ShownNames(project_->pedigrees);
  // Rows are appended in list order: each goes where the list ends, so that filling costs no more
  // than the rows (tens of thousands of generated pedigrees).
  for (int i = 0; i < count; ++i) {
    const PedigreeRecord& record = *records[i];
    const int row = list.InsertItem(i, names[static_cast<std::size_t>(i)]);
    if (!results_available) continue;
    if (prior) list.SetItemText(row, 1, Shown(record.prior, 4));
    if (posterior)
      list.SetItemText(row, prior + 1, record.posterior > 0.999999 ? ">0.999999" : Shown(record.posterior, 7));
    if (lr) list.SetItemText(row, prior + posterior + 1, ShownLr(record, project_->decimals));
    if (p.display_likelihood) {
      // A zero likelihood is stored as ln 0.0; its logarithm is minus infinity.
      const std::string ln = IsZeroLikelihood(record, used) ? kMinusInfinityText : Shown(record.ln_likelihood, 7);
      list.SetItemText(row, prior + posterior + lr + 1, ln);
    }
  }
  SetDlgItemText(res::IDC_PEDS_COUNT, "Number of pedigrees: " + std::to_string(count));
}

bool CPedigreesDlg::NothingSelected() {
  const int mark = ResultList().GetSelectionMark();
  return mark < 0 || (mark == 0 && project_->pedigrees.IsEmpty()) || project_->pedigrees.GetAt(mark + 1) == nullptr;
}

void CPedigreesDlg::OnGenerate() {
  CGeneratePedsDlg dialog(this);
  dialog.DoModal();
  if (dialog.Generated()) GeneratePedigrees(dialog.GetExtraFemales(), dialog.GetExtraMales());
}

void CPedigreesDlg::GeneratePedigrees(int extra_females, int extra_males) {
  if (extra_females < 0 || extra_males < 0) {
    MessageBox("Error");
  } else {
    // How many candidates a run meets is not known beforehand: the bar runs round while it works.
    CProgressDlg progress("Generating pedigrees", 1, 20, this, true);
    progress.Open();
    const GenerationResult result = GenerateCasePedigrees(
        *project_, extra_females, extra_males, [&progress](long candidates, int found) {
          progress.SetStatusText("Pedigrees found: " + std::to_string(found) +
                                 " (candidates examined: " + std::to_string(candidates) + ")");
          progress.StepIt();
          return !progress.CancelRequested();
        });
    progress.DestroyWindow();
    if (result.outcome == GenerationOutcome::kRefused) {
      MessageBox("Error");
    } else if (result.outcome == GenerationOutcome::kTooLarge) {
      MessageBox("Too many pedigrees: generating every pedigree with these extra persons would exhaust the "
                 "memory.\nNo pedigree was added. Use fewer extra persons, or add the pedigrees by hand.",
                 "Error");
    }
  }
  project_->InvalidateResults();
  RefreshPedigreeList();
}

void CPedigreesDlg::OnAdd() {
  const int index = pedigree_set_add_pedigree(&project_->GetEngine(0)->pedigrees, 0, 0);
  project_->pedigrees.Append(new PedigreeRecord(index));
  CAddPedigreeDlg dialog(project_, this);
  dialog.RunForPedigree(false, -1);
  project_->InvalidateResults();
  RefreshPedigreeList();
}

void CPedigreesDlg::OnEdit() {
  if (NothingSelected()) {
    if (GetNotifyInfo().code != ui::Notify::DoubleClick) MessageBox("Select/Create Pedigree", "Error");
    return;
  }
  ui::ListView list = ResultList();
  const int row = list.GetSelectionMark();
  const int top = list.GetTopIndex();
  CAddPedigreeDlg dialog(project_, this);
  dialog.RunForPedigree(true, row + 1);
  if (dialog.RelationsChanged()) project_->InvalidateResults();
  RefreshPedigreeList();
  list = ResultList();
  list.SetItemState(row, true, true);
  list.SetSelectionMark(row);
  list.SetFocus();
  list.EnsureVisible(list.GetItemCount() - 1);
  list.EnsureVisible(top);
}

void CPedigreesDlg::OnRemove() {
  if (NothingSelected()) {
    MessageBox("No pedigrees to remove", "Error");
    return;
  }
  // Every selected pedigree goes in one pass over the list, however many are selected.
  std::vector<int> positions = ResultList().GetSelectedRows();
  for (int& row : positions) ++row;
  RemoveCasePedigrees(*project_, positions);
  RefreshPedigreeList();
  project_->InvalidateResults();
}

void CPedigreesDlg::OnRemoveAll() {
  ResultList().DeleteAllItems();
  for (int k = project_->pedigrees.GetCount(); k >= 1; --k) project_->pedigrees.RemoveAt(k);
  pedigree_set& set = project_->GetEngine(0)->pedigrees;
  pedigree_set_keep_first(0, &set);
  RefreshPedigreeList();
}

void CPedigreesDlg::OnParameters() {
  CParametersDlg dialog(project_, this);
  dialog.DoModal();
  RefreshPedigreeList();
}

void CPedigreesDlg::OnDisplay() {
  CDisplayDlg dialog(this, project_->GetParametersHolder(), 0, this);
  dialog.DoModal();
}

void CPedigreesDlg::OnIncludedSystems() {
  CloseIncludedSystems();
  included_ = std::make_unique<CIncludedSystemsDlg>(
      this, project_->GetActiveDatabase() ? project_->GetActiveSystems() : nullptr,
      CIncludedSystemsDlg::Owner{[this] { RecomputeResults(); }, [this] { IncludedSystemsClosed(); },
                                 [this] { RefreshPedigreeList(); }});
  if (!included_->Create(this)) {
    included_.reset();
    return;
  }
  included_->ShowWindow(true);
  included_->FillLists();
}

void CPedigreesDlg::IncludedSystemsClosed() {
  retired_ = std::move(included_);
  RefreshPedigreeList();
}

void CPedigreesDlg::CloseIncludedSystems() {
  for (std::unique_ptr<CIncludedSystemsDlg>* window : {&included_, &retired_}) {
    if (*window) (*window)->DestroyWindow();
    window->reset();
  }
}

void CPedigreesDlg::RecomputeResults() {
  ::RecomputeResults(*project_);
  RefreshPedigreeList();
}

void CPedigreesDlg::OnCancel() {
  CloseIncludedSystems();
  Dialog::OnCancel();
}

void CPedigreesDlg::OnClose() {
  CloseIncludedSystems();
  Dialog::OnClose();
}

void CPedigreesDlg::OnSimulate() {
  const ItemList<AlleleSystem>* systems = project_->GetActiveDatabase() ? project_->GetActiveSystems() : nullptr;
  if (systems == nullptr || systems->IsEmpty()) {
    MessageBox("Please define allele systems in the General DNA data dialog");
    return;
  }
  int alleles = 0;
  for (const AlleleSystem& system : *systems) alleles += system.alleles.GetCount();
  if (alleles == 0) {
    MessageBox("Please define allele systems with alleles");
    return;
  }
  if (project_->pedigrees.GetCount() < 2) {
    MessageBox("Please specify at least two pedigrees before continuing");
    return;
  }
  int relations = 0;
  for (const PedigreeRecord& record : project_->pedigrees) relations += record.relations.GetCount();
  if (relations == 0) {
    MessageBox("Please specify at least one pedigree containing relations");
    return;
  }
  if (simulate_) simulate_(*project_, this);
  else MessageBox(res::kNotImplemented);
}
