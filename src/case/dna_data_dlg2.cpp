#include "case/dna_data_dlg2.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/project/case_edits.h"
#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "ui/services.h"
#include "ui/typed_number.h"

namespace {

std::string FormatHeight(double height) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", height);
  return buffer;
}

}  // namespace

CDNADataDlg2::CDNADataDlg2(ui::Window* parent) : CDnaEntryBase(res::DnaDataHeightsTemplate(), parent) {}

int CDNADataDlg2::RunForPerson(ProjectData* case_project, ItemList<PersonRecord>* persons,
                               int position, CDNADataDlg2* dialog,
                               ItemList<FrequencyDatabase>* databases) {
  if (dialog == nullptr || !dialog->Bind(persons, position, case_project, databases, nullptr)) return -1;
  return dialog->DoModal();
}

void CDNADataDlg2::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_DNA_HEIGHT1, height1_);
  dx.Text(res::IDC_DNA_HEIGHT2, height2_);
  dx.Check(res::IDC_DNA_DROPOUT, consider_dropout_);
  dx.Text(res::IDC_DNA_PERSON, person_label_);
}

const ui::MessageMap& CDNADataDlg2::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_DNA_SYSTEM, ui::Notify::SelChange, &CDNADataDlg2::OnSystemChosen},
      {res::IDC_DNA_ADD, ui::Notify::Click, &CDNADataDlg2::OnAdd},
      {res::IDC_DNA_EDIT, ui::Notify::Click, &CDNADataDlg2::OnEdit},
      {res::IDC_DNA_LIST, ui::Notify::DoubleClick, &CDNADataDlg2::OnEdit},
      {res::IDC_DNA_REMOVE, ui::Notify::Click, &CDNADataDlg2::OnRemove},
      {res::IDC_DNA_DROPOUT, ui::Notify::Click, &CDNADataDlg2::OnConsiderDropout},
      {res::IDC_DNA_CLOSE, ui::Notify::Click, &CDNADataDlg2::OnCloseButton}};
  return map;
}

bool CDNADataDlg2::OnInitDialog() {
  PrepareTexts();
  Dialog::OnInitDialog();
  SetUpWindow(100);
  SetDlgItemText(res::IDC_DNA_HEIGHT1_LABEL, "Height 1");
  SetDlgItemText(res::IDC_DNA_HEIGHT2_LABEL, "Height 2");
  FillObservations();
  return true;
}

void CDNADataDlg2::FillObservations() {
  ClearLists();
  ui::ListView list = GetListView(res::IDC_DNA_LIST);
  const bool narrow = dna_->GetCount() >= 14;
  list.InsertColumn(1, "Allele 1", ui::Align::Center, narrow ? 55 : 59);
  list.InsertColumn(2, "Height 1", ui::Align::Center, narrow ? 62 : 67);
  list.InsertColumn(3, "Allele 2", ui::Align::Center, narrow ? 55 : 59);
  list.InsertColumn(4, "Height 2", ui::Align::Center, narrow ? 61 : 66);
  int row = 0;
  for (const DnaObservation& observation : *dna_) {
    const AlleleSystem* system = systems_ ? systems_->GetAt(observation.system) : nullptr;
    list.InsertItem(row, SystemName(systems_, observation.system));
    list.SetItemText(row, 1, AlleleNameOrStar(system, observation.allele1));
    list.SetItemText(row, 2, FormatHeight(observation.peak_height1));
    list.SetItemText(row, 3, AlleleNameOrStar(system, observation.allele2));
    list.SetItemText(row, 4, FormatHeight(observation.peak_height2));
    ++row;
  }
  OfferSystems();
}

void CDNADataDlg2::OnSystemChosen() {
  GetComboBox(res::IDC_DNA_ALLELE1).ResetContent();
  GetComboBox(res::IDC_DNA_ALLELE2).ResetContent();
  const AlleleSystem* system = ChosenSystem();
  if (system == nullptr) return;
  OfferAllelePairs(*system);
  MarkStale();
}

bool CDNADataDlg2::ReadHeight(const std::string& text, const char* which, double& height) {
  height = 0.0;
  if (text.find_first_not_of(" \t") == std::string::npos) return true;  // no height given
  const std::optional<double> read = ui::ReadTypedNumber(text);
  const double value = read ? *read : -1.0;
  if (!read || value < 0.0) {
    MessageBox(std::string(which) + " must be a peak height of 0 or more", "Error");
    return false;
  }
  height = value;
  return true;
}

void CDNADataDlg2::OnAdd() {
  UpdateData(true);
  int s = 0;
  const AlleleSystem* system = ChosenSystem(&s);
  const int a = GetComboBox(res::IDC_DNA_ALLELE1).GetCurSel();
  const int b = GetComboBox(res::IDC_DNA_ALLELE2).GetCurSel();
  if (system == nullptr) {
    MessageBox("Select allele system", "Error");
    return;
  }
  if (a <= 0 || b <= 0) {
    MessageBox("Select alleles", "Error");
    return;
  }
  double h1 = 0.0;
  double h2 = 0.0;
  if (!ReadHeight(height1_, "Height 1", h1) || !ReadHeight(height2_, "Height 2", h2)) return;
  DnaObservation* observation = nullptr;
  if (case_project_) {
    // A typing the engine refused is not kept: the calculation would not see it.
    if (SetCaseGenotype(*case_project_, position_, s, a, b) != 0) {
      MessageBox("Error");
      return;
    }
    observation = Person()->FindObservation(s);
  } else {
    observation = dna_->Append(new DnaObservation(s, a, b))->item;
  }
  if (observation) {
    observation->peak_height1 = h1;
    observation->peak_height2 = h2;
  }
  Stored(s);
  FillObservations();
  SelectLastRow();
  RefillOpener();
  height1_.clear();
  height2_.clear();
  UpdateData(false);
}

void CDNADataDlg2::OnEdit() {
  int row = SelectedRow();
  if (row < 0) {
    MessageBox("No system to edit", "Error");
    return;
  }
  if (HasTakenOut()) {
    // The typing taken out by the last Edit goes back first; the chosen row may move.
    const int chosen = dna_->GetAt(row + 1)->system;
    PutBack();
    FillObservations();
    row = 0;
    for (const DnaObservation& typing : *dna_) {
      if (typing.system == chosen) break;
      ++row;
    }
  }
  const DnaObservation* observation = dna_->GetAt(row + 1);
  const int s = observation->system;
  const int first = observation->allele1;
  const int second = observation->allele2;
  const double h1 = observation->peak_height1;
  const double h2 = observation->peak_height2;
  const int entry = EntryOnceRemoved(s);
  const DnaObservation taken = *observation;
  if (case_project_) {
    // Out of the engine's range means the engine holds nothing to remove: the typing goes anyway.
    if (RemoveCaseGenotype(*case_project_, position_, s) != 0) dna_->RemoveAt(row + 1);
  } else {
    dna_->RemoveAt(row + 1);
  }
  TakeOut(taken, row + 1);
  FillObservations();
  GetComboBox(res::IDC_DNA_SYSTEM).SetCurSel(entry);
  OnSystemChosen();
  SelectAllele(res::IDC_DNA_ALLELE1, first);
  SelectAllele(res::IDC_DNA_ALLELE2, second);
  height1_ = FormatHeight(h1);
  height2_ = FormatHeight(h2);
  UpdateData(false);
  RefillOpener();
  MarkStale();
}

void CDNADataDlg2::OnRemove() {
  const int row = SelectedRow();
  if (row < 0) {
    MessageBox("No system to remove", "Error");
    return;
  }
  const int s = dna_->GetAt(row + 1)->system;
  if (case_project_ && RemoveCaseGenotype(*case_project_, position_, s) != 0) {
    MessageBox("Unexpectede error, could not remove data");
    dna_->RemoveAt(row + 1);  // the engine holds no genotype there, so the two still agree
  } else if (!case_project_) {
    dna_->RemoveAt(row + 1);
  }
  RefillOpener();
  MarkStale();
  FillObservations();
}

void CDNADataDlg2::OnConsiderDropout() {
  StoreConsiderDropout("Genarium will consider dropouts for systems where P(dropout)!=0");
}

void CDNADataDlg2::OnCloseButton() {
  PutBack();
  EndDialog(ui::IDOK);
}
