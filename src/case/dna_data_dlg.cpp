#include "case/dna_data_dlg.h"

#include <algorithm>

#include "case/dna_entry_support.h"
#include "case/person_list_owner.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "ui/services.h"

namespace {

constexpr char kDiscardQuestion[] = "Already editing another system, discard data for that system?";

}  // namespace

CDNADataDlg::CDNADataDlg(ui::Window* parent) : Dialog(res::DnaDataTemplate(), parent) {
  slots_.fill(-1);
}

int CDNADataDlg::RunForPerson(int mode, ItemList<PersonRecord>* persons, CDNADataDlg* dialog,
                              int position, ProjectData* case_project,
                              ItemList<FrequencyDatabase>* databases,
                              ItemList<AlleleSystem>* systems) {
  PersonRecord* person = persons ? persons->GetAt(position) : nullptr;
  if (dialog == nullptr || person == nullptr) return -1;
  dialog->mode_ = mode;
  dialog->persons_ = persons;
  dialog->position_ = position;
  dialog->case_project_ = case_project;
  dialog->databases_ = databases;
  dialog->dna_ = &person->dna;
  dialog->database_index_ = person->database;
  dialog->systems_ = systems;
  if (systems == nullptr && databases != nullptr && person->database != 0) {
    FrequencyDatabase* database = databases->GetAt(person->database);
    dialog->systems_ = database ? &database->systems : nullptr;
  }
  return dialog->DoModal();
}

PersonRecord* CDNADataDlg::Person() const {
  return persons_ ? persons_->GetAt(position_) : nullptr;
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
  PersonRecord* person = Person();
  person_label_ = "DNA data for person: " + (person ? person->GetName() : std::string());
  consider_dropout_ = person && person->consider_dropout ? 1 : 0;
  Dialog::OnInitDialog();
  SetWindowText("Add/Edit DNA data");
  SetDlgItemText(res::IDC_DNA_GROUP, "Add observation");
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  list.InsertColumn(0, "System name", ui::Align::Left, 133);
  list.SetExtendedStyle(true, true);
  editing_ = false;
  keep_several_ = false;
  FillObservations();
  slots_.fill(-1);
  return true;
}

void CDNADataDlg::FillObservations() {
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  list.DeleteAllItems();
  for (int id : {res::IDC_DNA_SYSTEM, res::IDC_DNA_ALLELE1, res::IDC_DNA_ALLELE2})
    GetComboBox(id).ResetContent();
  while (list.GetColumnCount() > 1) list.DeleteColumn(1);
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

  ui::ComboBox box = GetComboBox(res::IDC_DNA_SYSTEM);
  box.AddString("Select system...");
  offered_ = SystemsWithoutTyping(systems_, *dna_);
  for (int s : offered_) box.AddString(SystemName(systems_, s));
  box.SetCurSel(0);
}

bool CDNADataDlg::DiscardEdit() {
  if (MessageBox(kDiscardQuestion, "", ui::MB_YESNO) != ui::IDYES) return false;
  // The typing that was being edited is given up: no edit is under way any more.
  editing_ = false;
  keep_several_ = false;
  if (case_project_) case_project_->InvalidateResults();
  return true;
}

void CDNADataDlg::OnSystemChosen() {
  if (editing_ && !DiscardEdit()) return;
  ui::ComboBox first = GetComboBox(res::IDC_DNA_ALLELE1);
  ui::ComboBox second = GetComboBox(res::IDC_DNA_ALLELE2);
  const int entry = GetComboBox(res::IDC_DNA_SYSTEM).GetCurSel();
  first.ResetContent();
  second.ResetContent();
  if (entry <= 0 || entry > static_cast<int>(offered_.size())) return;
  const AlleleSystem* system = systems_->GetAt(offered_[static_cast<std::size_t>(entry - 1)]);
  if (several_) {
    first.AddString("Select Allele...");
    for (int k = 1; k <= kSlots; ++k) first.AddString("Allele " + std::to_string(k));
    second.AddString("Select value");
    for (const AlleleRecord& allele : system->alleles) second.AddString(allele.GetName());
    slots_.fill(-1);
    second.EnableWindow(false);
  } else {
    first.AddString("Select Allele1...");
    second.AddString("Select Allele2...");
    for (const AlleleRecord& allele : system->alleles) {
      first.AddString(allele.GetName());
      second.AddString(allele.GetName());
    }
    second.EnableWindow(true);
  }
  first.SetCurSel(0);
  second.SetCurSel(0);
  if (case_project_) case_project_->InvalidateResults();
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
  const int entry = GetComboBox(res::IDC_DNA_SYSTEM).GetCurSel();
  const int a = GetComboBox(res::IDC_DNA_ALLELE1).GetCurSel();
  const int b = GetComboBox(res::IDC_DNA_ALLELE2).GetCurSel();
  if (entry <= 0 || entry > static_cast<int>(offered_.size())) {
    MessageBox("Select allele system", "Error");
    return;
  }
  if (!several_ && (a <= 0 || b <= 0)) {
    MessageBox("Select alleles", "Error");
    return;
  }
  const int s = offered_[static_cast<std::size_t>(entry - 1)];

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
  FillObservations();
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  const int last = list.GetItemCount() - 1;
  list.SetItemState(last, true, true);
  list.SetSelectionMark(last);
  list.EnsureVisible(last);
  if (case_project_) RefillOpener();
  editing_ = false;
  slots_.fill(-1);
}

int CDNADataDlg::SelectedRow() {
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  const int row = list.GetNextSelected(-1);
  return row >= 0 && row < dna_->GetCount() ? row : -1;
}

void CDNADataDlg::OnEdit() {
  if (editing_ && !DiscardEdit()) return;
  const int row = SelectedRow();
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
  // Its entry in the system list once it is gone: after the untyped systems before it.
  int entry = 1;
  for (int offered : offered_)
    if (offered < s) ++entry;

  if (case_project_) {
    if (RemoveCaseGenotype(*case_project_, position_, s) != 0) {
      MessageBox("Unexpected error");
      return;
    }
  } else {
    dna_->RemoveAt(row + 1);
  }
  // A mixture goes back into the slots, even when it was the only typing that needed them.
  keep_several_ = alleles.size() >= 3;
  FillObservations();
  GetComboBox(res::IDC_DNA_SYSTEM).SetCurSel(entry);
  OnSystemChosen();
  ui::ComboBox first_box = GetComboBox(res::IDC_DNA_ALLELE1);
  ui::ComboBox second_box = GetComboBox(res::IDC_DNA_ALLELE2);
  if (several_) {
    first_box.SetCurSel(0);
    slots_.fill(-1);
    for (std::size_t k = 0; k < alleles.size() && k < slots_.size(); ++k)
      slots_[k] = alleles[k] >= 1 ? alleles[k] : -1;
  } else {
    first_box.SetCurSel(first >= 1 && first < first_box.GetCount() ? first : 0);
    second_box.SetCurSel(second >= 1 && second < second_box.GetCount() ? second : 0);
  }
  if (case_project_) RefillOpener();
  editing_ = true;
  if (case_project_) case_project_->InvalidateResults();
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
  UpdateData(true);
  if (PersonRecord* person = Person()) person->consider_dropout = consider_dropout_ != 0;
  if (consider_dropout_ != 0) MessageBox("Genarium will model dropouts, please see manual for details");
  if (case_project_) case_project_->InvalidateResults();
}

void CDNADataDlg::RefillOpener() {
  if (auto* owner = dynamic_cast<PersonListOwner*>(GetParent())) owner->FillPersonList();
}

void CDNADataDlg::OnCloseButton() {
  EndDialog(ui::IDOK);
}
