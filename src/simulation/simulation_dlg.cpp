#include "simulation/simulation_dlg.h"

#include <cstdlib>
#include <optional>

#include "case/progress_dlg.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/reports/report_output.h"
#include "resources/simulation_templates.h"
#include "simulation/simulation_plan.h"
#include "simulation/simulation_results_dlg.h"
#include "simulation/simulation_run.h"
#include "ui/services.h"
#include "ui/typed_number.h"

namespace {

constexpr char kTextFilter[] = "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// The progress window of a run; Cancel stops the run.
class ProgressWindow : public SimulationProgress {
 public:
  explicit ProgressWindow(ui::Window* parent) : parent_(parent) {}
  void Begin(int maximum) override {
    dialog_ = std::make_unique<CProgressDlg>("Simulation progress", 1, maximum, parent_, true);
    dialog_->Open();
  }
  void SetStatus(const std::string& text) override {
    if (dialog_) dialog_->SetStatusText(text);
  }
  void Step() override {
    if (dialog_) dialog_->StepIt();
  }
  bool Cancelled() override { return dialog_ && dialog_->CancelRequested(); }
  ~ProgressWindow() override {
    if (dialog_) dialog_->DestroyWindow();
  }

 private:
  ui::Window* parent_;
  std::unique_ptr<CProgressDlg> dialog_;
};

// A path from a save dialog, or "" when the user cancelled.
std::string AskSavePath(const char* name, ui::Window* owner) {
  ui::FileDialog file(false, "txt", name, ui::file_flags::kOverwritePrompt, kTextFilter, owner);
  if (file.DoModal() != ui::IDOK) return "";
  return file.GetPathName();
}

}  // namespace

CSimulationDlg::CSimulationDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::SimulationTemplate(), parent), project_(project) {}

void CSimulationDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_SIM_NUMBER, number_);
  dx.Text(res::IDC_SIM_OPTIONS_GROUP, options_text_);
  dx.Text(res::IDC_SIM_NUMBER_LABEL, number_text_);
  dx.Text(res::IDC_SIM_SEED_GROUP, seed_text_);
  dx.Check(res::IDC_SIM_SAVE_RAW, save_raw_);
  dx.Check(res::IDC_SIM_ALL_MARKERS, all_markers_);
  dx.Check(res::IDC_SIM_RANDOM_SEED, random_seed_);
}

const ui::MessageMap& CSimulationDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_SIM_INCLUDE, ui::Notify::Click, &CSimulationDlg::OnInclude},
      {res::IDC_SIM_EXCLUDE, ui::Notify::Click, &CSimulationDlg::OnExclude},
      {res::IDC_SIM_NOT_GENOTYPED, ui::Notify::DoubleClick, &CSimulationDlg::OnInclude},
      {res::IDC_SIM_GENOTYPED, ui::Notify::DoubleClick, &CSimulationDlg::OnExclude},
      {res::IDC_SIM_RANDOM_SEED, ui::Notify::Click, &CSimulationDlg::OnRandomSeed},
      {res::IDC_SIM_SAVE_RAW, ui::Notify::Click, &CSimulationDlg::OnToggle},
      {res::IDC_SIM_ALL_MARKERS, ui::Notify::Click, &CSimulationDlg::OnToggle},
      {res::IDC_SIM_SIMULATE, ui::Notify::Click, &CSimulationDlg::OnSimulate},
      {res::IDC_SIM_RESULTS, ui::Notify::Click, &CSimulationDlg::OnResults},
      {res::IDC_SIM_CLOSE, ui::Notify::Click, &CSimulationDlg::OnCloseButton}};
  return map;
}

bool CSimulationDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Simulation");
  GetListView(res::IDC_SIM_GENOTYPED).InsertColumn(0, res::kGenotypedColumn, ui::Align::Left, 142);
  GetListView(res::IDC_SIM_NOT_GENOTYPED).InsertColumn(0, res::kNotGenotypedColumn, ui::Align::Left, 142);
  save_raw_ = project_->save_raw_data ? 1 : 0;
  random_seed_ = project_->random_seed ? 1 : 0;
  all_markers_ = 1;
  ui::Edit seed = GetEdit(res::IDC_SIM_SEED);
  if (random_seed_) {
    seed.EnableWindow(false);
  } else {
    seed.EnableWindow(true);
    seed.SetWindowText(std::to_string(project_->simulation_seed));
  }
  number_ = std::to_string(project_->number_of_simulations);
  RefillLists();
  project_->simulation_results_valid = false;
  UpdateData(false);
  return true;
}

void CSimulationDlg::RefillLists() {
  ui::ListView genotyped = GetListView(res::IDC_SIM_GENOTYPED);
  ui::ListView not_genotyped = GetListView(res::IDC_SIM_NOT_GENOTYPED);
  genotyped.DeleteAllItems();
  not_genotyped.DeleteAllItems();
  const std::vector<std::string> names = ShownNames(project_->persons);
  std::size_t k = 0;
  for (const PersonRecord& person : project_->persons) {
    ui::ListView& list = person.include_in_simulation ? genotyped : not_genotyped;
    list.InsertItem(list.GetItemCount(), names[k++]);
  }
}

void CSimulationDlg::MovePerson(int row, bool from, bool to) {
  int seen = 0;
  for (PersonRecord& person : project_->persons) {
    if (person.include_in_simulation != from) continue;
    if (seen++ == row) {
      person.include_in_simulation = to;
      break;
    }
  }
  RefillLists();
}

void CSimulationDlg::OnInclude() {
  const int row = GetListView(res::IDC_SIM_NOT_GENOTYPED).GetSelectionMark();
  if (row < 0) {
    MessageBox("Select person to include", "Error");
    return;
  }
  MovePerson(row, false, true);
}

void CSimulationDlg::OnExclude() {
  const int row = GetListView(res::IDC_SIM_GENOTYPED).GetSelectionMark();
  if (row < 0) {
    MessageBox("Select person to exclude", "Error");
    return;
  }
  MovePerson(row, true, false);
}

void CSimulationDlg::OnRandomSeed() {
  UpdateData(true);
  EnableDlgItem(res::IDC_SIM_SEED, random_seed_ == 0);
}

void CSimulationDlg::OnSimulate() {
  UpdateData(true);
  int typed = 0;
  for (const PersonRecord& person : project_->persons) typed += person.include_in_simulation ? 1 : 0;
  if (typed < 2) {
    MessageBox("Please include at least two genotyped person in the simulations", "Notification");
    return;
  }
  std::uint32_t seed = 0;
  if (random_seed_) {
    seed = static_cast<std::uint32_t>(static_cast<unsigned long long>(ui::Now()) & 0xffffffffu);
  } else {
    const std::optional<long long> read = ui::ReadTypedWholeNumber(GetDlgItemText(res::IDC_SIM_SEED));
    seed = read ? static_cast<std::uint32_t>(*read) : 0;
    if (seed == 0) {
      MessageBox("Enter valid seed or select random seed", "Error");
      return;
    }
  }
  const std::optional<long long> count = ui::ReadTypedWholeNumber(number_);
  const long long n = count ? *count : 0;
  if (n <= 99 || n >= 1000001) {
    MessageBox("Please enter valid number of simulations (100-1000000)", "Error");
    return;
  }
  // A case whose pedigrees the simulation cannot draw is refused before anything is asked.
  SimulationPlan plan;
  const std::string refusal = BuildSimulationPlan(*project_, plan);
  if (!refusal.empty()) {
    MessageBox(refusal, "Error");
    return;
  }

  SimulationRequest request;
  request.simulations = static_cast<int>(n);
  request.seed = seed;
  if (save_raw_) {
    if (project_->save_complete_data) {
      request.raw_path = AskSavePath("SimulationRawData", this);
      request.raw_file = !request.raw_path.empty();
    }
    if (project_->save_genotype_data) {
      request.genotype_path = AskSavePath("SimulationGenotypeData", this);
      request.genotype_file = !request.genotype_path.empty();
    }
  }
  project_->number_of_simulations = request.simulations;
  project_->random_seed = random_seed_ != 0;
  project_->save_raw_data = save_raw_ != 0;
  project_->simulation_seed = static_cast<int>(seed);

  SimulationResult result;
  {
    ProgressWindow progress(this);
    result = RunSimulation(*project_, request, &progress);
  }
  // A run that did not finish kept nothing and left the last finished run's tables, which Results
  // still shows.
  if (result.outcome == SimulationOutcome::kCancelled) return;
  if (result.outcome == SimulationOutcome::kFailed) {
    MessageBox(result.message, "Error");
    return;
  }
  if (!result.unwritable_path.empty())
    MessageBox(std::string(kOutputFileFailure) + ": " + result.unwritable_path +
                   (result.unwritable_reason.empty() ? std::string() : "\n" + result.unwritable_reason),
               "Error");
  project_->simulation_results_valid = true;
  CSimulationResultsDlg results(project_, this);
  results.DoModal();
}

void CSimulationDlg::OnResults() {
  if (!project_->simulation_results_valid) return;
  CSimulationResultsDlg results(project_, this);
  results.DoModal();
}

void RunSimulationFromPedigrees(ProjectData& project, ui::Window* parent) {
  const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
  if (systems == nullptr || systems->IsEmpty()) {
    ui::MessageBox("Please define allele systems in the General DNA data dialog", "", ui::MB_OK, parent);
    return;
  }
  int alleles = 0;
  for (const AlleleSystem& s : *systems) alleles += s.alleles.GetCount();
  if (alleles == 0) {
    ui::MessageBox("Please define allele systems with alleles", "", ui::MB_OK, parent);
    return;
  }
  if (project.pedigrees.GetCount() < 2) {
    ui::MessageBox("Please specify at least two pedigrees before continuing", "", ui::MB_OK, parent);
    return;
  }
  bool any_relation = false;
  for (const PedigreeRecord& p : project.pedigrees) any_relation = any_relation || !p.relations.IsEmpty();
  if (!any_relation) {
    ui::MessageBox("Please specify at least one pedigree containing relations", "", ui::MB_OK, parent);
    return;
  }
  OpenSimulationDialog(project, parent);
}

void OpenSimulationDialog(ProjectData& project, ui::Window* parent) {
  CSimulationDlg dialog(&project, parent);
  dialog.DoModal();
}
