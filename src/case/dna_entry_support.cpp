#include "case/dna_entry_support.h"

#include <algorithm>

#include "case/person_list_owner.h"
#include "core/project/case_edits.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "ui/services.h"

std::vector<int> SystemsWithoutTyping(const ItemList<AlleleSystem>* systems,
                                      const ItemList<DnaObservation>& dna) {
  std::vector<int> offered;
  if (systems == nullptr) return offered;
  const int count = systems->GetCount();
  for (int s = 1; s <= count; ++s) {
    bool typed = false;
    for (const DnaObservation& observation : dna) typed = typed || observation.system == s;
    if (!typed) offered.push_back(s);
  }
  return offered;
}

std::string AlleleNameOrStar(const AlleleSystem* system, int position) {
  const AlleleRecord* allele = system && position >= 1 ? system->alleles.GetAt(position) : nullptr;
  return allele ? ShownNames(system->alleles)[static_cast<std::size_t>(position - 1)] : std::string("*");
}

std::string SystemName(const ItemList<AlleleSystem>* systems, int position) {
  const AlleleSystem* system = systems ? systems->GetAt(position) : nullptr;
  return system ? ShownNames(*systems)[static_cast<std::size_t>(position - 1)] : std::string();
}

bool CDnaEntryBase::Bind(ItemList<PersonRecord>* persons, int position, ProjectData* case_project,
                         ItemList<FrequencyDatabase>* databases, ItemList<AlleleSystem>* systems) {
  PersonRecord* person = persons ? persons->GetAt(position) : nullptr;
  if (person == nullptr) return false;
  persons_ = persons;
  position_ = position;
  case_project_ = case_project;
  databases_ = databases;
  dna_ = &person->dna;
  systems_ = systems;
  if (systems_ == nullptr && databases != nullptr && person->database != 0) {
    FrequencyDatabase* database = databases->GetAt(person->database);
    systems_ = database ? &database->systems : nullptr;
  }
  return true;
}

PersonRecord* CDnaEntryBase::Person() const {
  return persons_ ? persons_->GetAt(position_) : nullptr;
}

void CDnaEntryBase::PrepareTexts() {
  const PersonRecord* person = Person();
  // Named as the list the person was chosen from shows it.
  person_label_ = "DNA data for person: " +
                  (person ? ShownNames(*persons_)[static_cast<std::size_t>(position_ - 1)] : std::string());
  consider_dropout_ = person && person->consider_dropout ? 1 : 0;
}

void CDnaEntryBase::SetUpWindow(int first_column_width) {
  SetWindowText("Add/Edit DNA data");
  SetDlgItemText(res::IDC_DNA_GROUP, "Add observation");
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  list.InsertColumn(0, "System name", ui::Align::Left, first_column_width);
  list.SetExtendedStyle(true, true);
}

void CDnaEntryBase::ClearLists() {
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  list.DeleteAllItems();
  for (int id : {res::IDC_DNA_SYSTEM, res::IDC_DNA_ALLELE1, res::IDC_DNA_ALLELE2})
    GetComboBox(id).ResetContent();
  while (list.GetColumnCount() > 1) list.DeleteColumn(1);
}

void CDnaEntryBase::OfferSystems() {
  ui::ComboBox box = GetComboBox(res::IDC_DNA_SYSTEM);
  box.AddString("Select system...");
  offered_ = SystemsWithoutTyping(systems_, *dna_);
  for (int s : offered_) box.AddString(SystemName(systems_, s));
  box.SetCurSel(0);
}

const AlleleSystem* CDnaEntryBase::ChosenSystem(int* position) {
  const int entry = GetComboBox(res::IDC_DNA_SYSTEM).GetCurSel();
  if (entry <= 0 || entry > static_cast<int>(offered_.size())) return nullptr;
  const int s = offered_[static_cast<std::size_t>(entry - 1)];
  if (position) *position = s;
  return systems_->GetAt(s);
}

int CDnaEntryBase::EntryOnceRemoved(int s) const {
  int entry = 1;
  for (int offered : offered_)
    if (offered < s) ++entry;
  return entry;
}

void CDnaEntryBase::OfferAllelePairs(const AlleleSystem& system) {
  ui::ComboBox first = GetComboBox(res::IDC_DNA_ALLELE1);
  ui::ComboBox second = GetComboBox(res::IDC_DNA_ALLELE2);
  first.AddString("Select Allele1...");
  second.AddString("Select Allele2...");
  for (const std::string& name : ShownNames(system.alleles)) {
    first.AddString(name);
    second.AddString(name);
  }
  second.EnableWindow(true);
  first.SetCurSel(0);
  second.SetCurSel(0);
}

void CDnaEntryBase::SelectAllele(int id, int allele) {
  ui::ComboBox box = GetComboBox(id);
  box.SetCurSel(allele >= 1 && allele < box.GetCount() ? allele : 0);
}

int CDnaEntryBase::SelectedRow() {
  const int row = GetListView(res::IDC_DNA_LIST).GetNextSelected(-1);
  return row >= 0 && row < dna_->GetCount() ? row : -1;
}

int CDnaEntryBase::RowOfSystem(int s) const {
  int row = 0;
  for (const DnaObservation& typing : *dna_) {
    if (typing.system == s) return row;
    ++row;
  }
  return -1;
}

void CDnaEntryBase::SelectLastRow() {
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  const int last = list.GetItemCount() - 1;
  list.SetItemState(last, true, true);
  list.SetSelectionMark(last);
  list.EnsureVisible(last);
}

void CDnaEntryBase::StoreConsiderDropout(const char* note) {
  UpdateData(true);
  if (PersonRecord* person = Person()) person->consider_dropout = consider_dropout_ != 0;
  if (consider_dropout_ != 0) MessageBox(note);
  // The flag changes what Calculate computes: results computed without it are stale.
  MarkStale();
}

void CDnaEntryBase::RefillOpener() {
  if (auto* owner = dynamic_cast<PersonListOwner*>(GetParent())) owner->RefreshPerson(position_);
}

void CDnaEntryBase::MarkStale() {
  if (case_project_) case_project_->InvalidateResults();
}

void CDnaEntryBase::TakeOut(const DnaObservation& observation, int position) {
  // A second Edit before Add: the first typing goes back rather than being lost.
  PutBack();
  taken_out_ = observation;
  taken_out_position_ = position;
}

void CDnaEntryBase::Stored(int s) {
  if (taken_out_ && taken_out_->system == s) taken_out_.reset();
}

void CDnaEntryBase::PutBack() {
  if (!taken_out_ || dna_ == nullptr) return;
  const DnaObservation observation = *taken_out_;
  taken_out_.reset();
  if (case_project_ && observation.IsTyped()) {
    // The engine gets the genotype back; the list gets the whole record (names, heights, mixture).
    if (SetCaseGenotype(*case_project_, position_, observation.system, observation.allele1, observation.allele2) != 0)
      return;
  }
  dna_->RemoveIf([&](const DnaObservation& o) { return o.system == observation.system; });
  const int position = std::min(std::max(taken_out_position_, 1), dna_->GetCount() + 1);
  dna_->InsertAt(position, new DnaObservation(observation));
  if (case_project_) RefillOpener();
}

void CDnaEntryBase::OnOK() {
  PutBack();
  Dialog::OnOK();
}

void CDnaEntryBase::OnCancel() {
  PutBack();
  Dialog::OnCancel();
}
