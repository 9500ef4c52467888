#include "case/dna_data_dlg.h"

#include <algorithm>

#include "core/project/case_edits.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "ui/services.h"

namespace {

constexpr char kDiscardQuestion[] = "Already editing another system, discard data for that system?";

}  // namespace

CDNADataDlg::CDNADataDlg(ui::Window* parent) : CDnaEntryBase(res::DnaDataTemplate(), parent) {
  slots_.fill(-1);
}

int CDNADataDlg::RunForPerson(int mode, ItemList<PersonRecord>* persons, CDNADataDlg* dialog,
                              int position, ProjectData* case_project,
                              ItemList<FrequencyDatabase>* databases,
                              ItemList<AlleleSystem>* systems) {
  if (dialog == nullptr || !dialog->Bind(persons, position, case_project, databases, systems)) return -1;
  dialog->mode_ = mode;
  return dialog->DoModal();
}

void CDNADataDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Check(res::IDC_DNA_DROPOUT, consider_dropout_);
  dx.Text(res::IDC_DNA_PERSON, person_label_);
}

const ui::MessageMap& CDNADataDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_DNA_SYSTEM, ui::Notify::SelChange, &CDNADataDlg::OnSystemChosen},
      {res::IDC_DNA_ALLELE1, ui::Notify::SelChange, &CDNADataDlg::OnFirstAlleleChosen},
      {res::IDC_DNA_ALLELE2, ui::Notify::SelChange, &CDNADataDlg::OnSecondAlleleChosen},
      {res::IDC_DNA_ADD, ui::Notify::Click, &CDNADataDlg::OnAdd},
      {res::IDC_DNA_EDIT, ui::Notify::Click, &CDNADataDlg::OnEdit},
      {res::IDC_DNA_LIST, ui::Notify::DoubleClick, &CDNADataDlg::OnEdit},
      {res::IDC_DNA_REMOVE, ui::Notify::Click, &CDNADataDlg::OnRemove},
      {res::IDC_DNA_DROPOUT, ui::Notify::Click, &CDNADataDlg::OnConsiderDropout},
      {res::IDC_DNA_CLOSE, ui::Notify::Click, &CDNADataDlg::OnCloseButton}};
  return map;
}

bool CDNADataDlg::OnInitDialog() {
  PrepareTexts();
  Dialog::OnInitDialog();
  SetUpWindow(133);
  editing_ = false;
  keep_several_ = false;
  FillObservations();
  slots_.fill(-1);
  return true;
}

void CDNADataDlg::FillObservations() {
  ClearLists();
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  columns_ = 2;
  several_ = keep_several_;
  for (const DnaObservation& observation : *dna_) {
    const int count = static_cast<int>(observation.alleles.size());
    if (count >= 3) several_ = true;
    columns_ = std::max(columns_, count);
  }
  if (mode_ == 1) several_ = true;

  if (several_) {
    for (int k = 1; k <= columns_; ++k)
      list.InsertColumn(k, "Allele " + std::to_string(k), ui::Align::Center, 60);
  } else {
    const int width = dna_->GetCount() < 14 ? 109 : 100;
    list.InsertColumn(1, "Allele 1", ui::Align::Center, width);
    list.InsertColumn(2, "Allele 2", ui::Align::Center, width);
  }

  int row = 0;
  for (const DnaObservation& observation : *dna_) {
    const AlleleSystem* system = systems_ ? systems_->GetAt(observation.system) : nullptr;
    list.InsertItem(row, SystemName(systems_, observation.system));
    list.SetItemText(row, 1, AlleleNameOrStar(system, observation.allele1));
    list.SetItemText(row, 2, AlleleNameOrStar(system, observation.allele2));
    if (several_) {
      for (std::size_t k = 2; k < observation.alleles.size(); ++k)
        list.SetItemText(row, static_cast<int>(k) + 1, AlleleNameOrStar(system, observation.alleles[k]));
    }
    ++row;
  }
  OfferSystems();
}

bool CDNADataDlg::DiscardEdit() {
  if (MessageBox(kDiscardQuestion, "", ui::MB_YESNO) != ui::IDYES) return false;
  // What the editors hold is given up, not the person's typing: the one taken out goes back in its
  // row, as closing the window would put it back.
  editing_ = false;
  keep_several_ = false;
  PutBack();
  FillObservations();
  MarkStale();
  return true;
}

void CDNADataDlg::OnSystemChosen() {
  if (editing_) {
    int chosen = 0;
    ChosenSystem(&chosen);
    if (!DiscardEdit()) {
      // The edit goes on: the system list shows the system being edited again.
      GetComboBox(res::IDC_DNA_SYSTEM).SetCurSel(EntryOnceRemoved(TakenOutSystem()));
      return;
    }
    // The typing put back is no longer offered, so the entries have moved: the chosen system's
    // entry again (the prompt when the chosen one was the system just put back).
    const auto at = std::find(offered_.begin(), offered_.end(), chosen);
    GetComboBox(res::IDC_DNA_SYSTEM).SetCurSel(at == offered_.end() ? 0 : static_cast<int>(at - offered_.begin()) + 1);
  }
  ui::ComboBox first = GetComboBox(res::IDC_DNA_ALLELE1);
  ui::ComboBox second = GetComboBox(res::IDC_DNA_ALLELE2);
  first.ResetContent();
  second.ResetContent();
  const AlleleSystem* system = ChosenSystem();
  if (system == nullptr) return;
  if (several_) {
    first.AddString("Select Allele...");
    for (int k = 1; k <= kSlots; ++k) first.AddString("Allele " + std::to_string(k));
    second.AddString("Select value");
    for (const std::string& name : ShownNames(system->alleles)) second.AddString(name);
    slots_.fill(-1);
    second.EnableWindow(false);
    first.SetCurSel(0);
    second.SetCurSel(0);
  } else {
    OfferAllelePairs(*system);
  }
  MarkStale();
}

void CDNADataDlg::OnFirstAlleleChosen() {
  if (!several_) return;
  ui::ComboBox second = GetComboBox(res::IDC_DNA_ALLELE2);
  const int slot = GetComboBox(res::IDC_DNA_ALLELE1).GetCurSel();
  second.SetCurSel(0);
  if (slot <= 0) {
    second.EnableWindow(false);
    return;
  }
  second.EnableWindow(true);
  const int value = slots_[static_cast<std::size_t>(slot - 1)];
  if (value != -1) second.SetCurSel(value);
}

void CDNADataDlg::OnSecondAlleleChosen() {
  if (!several_) return;
  const int slot = GetComboBox(res::IDC_DNA_ALLELE1).GetCurSel();
  if (slot < 1 || slot > kSlots) return;
  const int value = GetComboBox(res::IDC_DNA_ALLELE2).GetCurSel();
  slots_[static_cast<std::size_t>(slot - 1)] = value >= 1 ? value : -1;
}

void CDNADataDlg::OnAdd() {
  int s = 0;
  const AlleleSystem* system = ChosenSystem(&s);
  const int a = GetComboBox(res::IDC_DNA_ALLELE1).GetCurSel();
  const int b = GetComboBox(res::IDC_DNA_ALLELE2).GetCurSel();
  if (system == nullptr) {
    MessageBox("Select allele system", "Error");
    return;
  }
  if (!several_ && (a <= 0 || b <= 0)) {
    MessageBox("Select alleles", "Error");
    return;
  }

  std::vector<int> alleles;
  if (several_) {
    for (int value : slots_)
      if (value != -1) alleles.push_back(value);
    if (alleles.empty()) {
      MessageBox("Must have at least one specified allele to add the system", "Error");
      return;
    }
    if (alleles.size() == 1) alleles.push_back(alleles.front());  // one allele: homozygous
  } else {
    alleles = {a, b};
  }

  if (case_project_) {
    // Through the case edit: engine first, the typing only when the engine took it.
    if (SetCaseGenotype(*case_project_, position_, s, alleles[0], alleles[1]) != 0) {
      MessageBox("Unexpected error");
      return;
    }
    if (DnaObservation* observation = Person()->FindObservation(s)) observation->SetAlleles(alleles);
  } else {
    auto observation = std::make_unique<DnaObservation>(s, alleles[0], alleles[1]);
    observation->SetAlleles(alleles);
    dna_->Append(std::move(observation));
  }
  keep_several_ = false;
  Stored(s);
  FillObservations();
  SelectLastRow();
  if (case_project_) RefillOpener();
  editing_ = false;
  slots_.fill(-1);
}

void CDNADataDlg::OnEdit() {
  int row = SelectedRow();
  if (editing_) {
    // The typing taken out by the last Edit goes back first; the chosen row may move.
    const int chosen = row >= 0 ? dna_->GetAt(row + 1)->system : 0;
    if (!DiscardEdit()) return;
    row = chosen != 0 ? RowOfSystem(chosen) : -1;
  }
  if (row < 0) {
    MessageBox("No system to edit", "Error");
    return;
  }
  const DnaObservation* observation = dna_->GetAt(row + 1);
  if (observation->alleles.size() > static_cast<std::size_t>(kSlots)) {
    // The slots cannot hold it; taking it into the editors would lose alleles.
    MessageBox("This observation holds more than eight alleles and cannot be edited here", "Error");
    return;
  }
  const int s = observation->system;
  const int first = observation->allele1;
  const int second = observation->allele2;
  const std::vector<int> alleles = observation->alleles;
  const int entry = EntryOnceRemoved(s);
  const DnaObservation taken = *observation;

  if (case_project_) {
    if (RemoveCaseGenotype(*case_project_, position_, s) != 0) {
      MessageBox("Unexpected error");
      return;
    }
  } else {
    dna_->RemoveAt(row + 1);
  }
  TakeOut(taken, row + 1);
  // A mixture goes back into the slots, even when it was the only typing that needed them.
  keep_several_ = alleles.size() >= 3;
  FillObservations();
  GetComboBox(res::IDC_DNA_SYSTEM).SetCurSel(entry);
  OnSystemChosen();
  if (several_) {
    GetComboBox(res::IDC_DNA_ALLELE1).SetCurSel(0);
    slots_.fill(-1);
    for (std::size_t k = 0; k < alleles.size() && k < slots_.size(); ++k)
      slots_[k] = alleles[k] >= 1 ? alleles[k] : -1;
  } else {
    SelectAllele(res::IDC_DNA_ALLELE1, first);
    SelectAllele(res::IDC_DNA_ALLELE2, second);
  }
  if (case_project_) RefillOpener();
  editing_ = true;
  MarkStale();
}

void CDNADataDlg::OnRemove() {
  const int row = SelectedRow();
  if (row < 0) {
    MessageBox("No system to remove", "Error");
    return;
  }
  if (case_project_) {
    const int s = dna_->GetAt(row + 1)->system;
    if (RemoveCaseGenotype(*case_project_, position_, s) != 0) {
      MessageBox("Unexpectede error, could not remove data");
      return;
    }
    RefillOpener();
  } else {
    dna_->RemoveAt(row + 1);
  }
  FillObservations();
}

void CDNADataDlg::OnConsiderDropout() {
  StoreConsiderDropout("Genarium will model dropouts, please see manual for details");
}

void CDNADataDlg::OnCloseButton() {
  PutBack();
  EndDialog(ui::IDOK);
}
