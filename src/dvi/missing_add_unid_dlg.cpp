/*
 * Collects the unidentified samples of a DVI case and the case size that its priors assume.
 * RunPage hands the page the project and import options before the modal loop starts, and
 * OnInitDialog then loads the size and the use-list flag from the project. The list handlers
 * change project_->unidentified_persons in place, and each one calls FillList to rebuild the view
 * from that list. Add, Edit person and Change share the editing_/edited_ state: edited_ is the
 * 0-based row being changed, and the list is 1-based, hence the many "+ 1"s. Finish is the only
 * place that writes the case size and the use-list flag back.
 */
#include "dvi/missing_add_unid_dlg.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "case/compare_dna_dlg.h"
#include "case/dialog_import_questions.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/person_removal.h"
#include "core/project/project_data.h"
#include "dvi/confirm_match_dlg.h"
#include "dvi/family_edits.h"
#include "dvi/move_samples_dlg.h"
#include "dvi/person_dna_edit.h"
#include "io/imports/dna_import.h"
#include "resources/dvi_wizard_templates.h"
#include "search/scan_result_dlg.h"
#include "ui/services.h"
#include "ui/typed_number.h"

namespace {

// Starting width of the DNA column; SetDnaColumnWidth passes it to DnaColumnWidth together with
// the persons.
constexpr int kDnaColumnWidth = 189;
// Shown by Finish when "Use list" is off and the typed size is below the number of listed samples.
constexpr char kBiasedPrior[] =
    "Please be advised that specifying a case size less then the\n number of unidentified remains/persons will "
    "result in a biased prior, see manual. \nSelect the Use list option to adjust the prior according to the number "
    "of unidentified remains/persons";

}  // namespace

CMissingAddUnidDlg::CMissingAddUnidDlg(ui::Window* parent) : Dialog(res::DviUnidentifiedTemplate(), parent) {}

// The fields must be set before DoModal, because OnInitDialog reads project_ straight away;
// edited_ = -1 marks no row chosen.
int CMissingAddUnidDlg::RunPage(ProjectData* project, CMissingAddUnidDlg* page, const ImportOptions* options,
                                ui::Window* parent) {
  page->project_ = project;
  page->options_ = options;
  page->editing_ = false;
  page->edited_ = -1;
  page->SetParent(parent);
  return page->DoModal();
}

// The radio buttons are only pushed to the controls here. Going the other way, OnMale and OnFemale
// write sex_ at each click, so saving never reads them.
void CMissingAddUnidDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_UNID_NAME, name_);
  dx.Text(res::IDC_UNID_SIZE, size_);
  dx.Text(res::IDC_UNID_COUNT, count_line_);
  dx.Check(res::IDC_UNID_USE_LIST, use_list_);
  // Any non-zero sex counts as male, so the pair always shows exactly one choice.
  if (!dx.saving())
    CheckRadioButton(res::IDC_UNID_MALE, res::IDC_UNID_FEMALE, sex_ != 0 ? res::IDC_UNID_MALE : res::IDC_UNID_FEMALE);
}

const ui::MessageMap& CMissingAddUnidDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_UNID_ADD, ui::Notify::Click, &CMissingAddUnidDlg::OnAdd},
      {res::IDC_UNID_EDIT_PERSON, ui::Notify::Click, &CMissingAddUnidDlg::OnEditPerson},
      {res::IDC_UNID_REMOVE, ui::Notify::Click, &CMissingAddUnidDlg::OnRemove},
      {res::IDC_UNID_IMPORT, ui::Notify::Click, &CMissingAddUnidDlg::OnImport},
      {res::IDC_UNID_EDIT_DNA, ui::Notify::Click, &CMissingAddUnidDlg::OnEditDna},
      {res::IDC_UNID_PERSONS, ui::Notify::DoubleClick, &CMissingAddUnidDlg::OnEditDna},
      {res::IDC_UNID_COMPARE, ui::Notify::Click, &CMissingAddUnidDlg::OnCompare},
      {res::IDC_UNID_MOVE, ui::Notify::Click, &CMissingAddUnidDlg::OnMove},
      {res::IDC_UNID_BLIND_SEARCH, ui::Notify::Click, &CMissingAddUnidDlg::OnBlindSearch},
      {res::IDC_UNID_USE_LIST, ui::Notify::Click, &CMissingAddUnidDlg::OnUseList},
      {res::IDC_UNID_MALE, ui::Notify::Click, &CMissingAddUnidDlg::OnMale},
      {res::IDC_UNID_FEMALE, ui::Notify::Click, &CMissingAddUnidDlg::OnFemale},
      {res::IDC_UNID_NEXT, ui::Notify::Click, &CMissingAddUnidDlg::OnNext},
      {res::IDC_UNID_CLOSE, ui::Notify::Click, &CMissingAddUnidDlg::OnCloseButton}};
  return map;
}

bool CMissingAddUnidDlg::OnInitDialog() {
  const int count = project_->unidentified_persons.GetCount();
  // Zero or a negative stored size shows as "0".
  size_ = project_->dvi_case_size > 0 ? std::to_string(project_->dvi_case_size) : "0";
  use_list_ = project_->dvi_use_list ? 1 : 0;
  // With "Use list" on, the list count replaces the stored size and is written back at once: 7
  // listed samples give size "7" and dvi_case_size 7.
  if (use_list_) {
    size_ = std::to_string(count);
    project_->dvi_case_size = count;
  }
  sex_ = 1;
  name_ = "Enter name...";
  wizard_result_ = 0;
  Dialog::OnInitDialog();
  GetEdit(res::IDC_UNID_NAME).SetPrompt(kPersonNamePrompt);
  SetWindowText("DVI module - Add unidentified person(s) (PM)");
  // With the list as the source, the size box is read-only, so it cannot disagree with the count.
  EnableDlgItem(res::IDC_UNID_SIZE, use_list_ == 0);
  SetDlgItemText(res::IDC_UNID_ADD, "Add");
  ui::ListView list = GetListView(res::IDC_UNID_PERSONS);
  list.InsertColumn(0, "ID", ui::Align::Left, 85);
  list.InsertColumn(1, "Gender", ui::Align::Left, 50);
  list.InsertColumn(2, "DNA data", ui::Align::Left, kDnaColumnWidth);
  list.SetExtendedStyle(true, true);
  // Must come after the columns are inserted, since it resizes column 2.
  SetDnaColumnWidth();
  FillList();
  return true;
}

void CMissingAddUnidDlg::SetDnaColumnWidth() {
  GetListView(res::IDC_UNID_PERSONS).SetColumnWidth(2, DnaColumnWidth(project_->unidentified_persons, kDnaColumnWidth));
}

void CMissingAddUnidDlg::FillList() {
  // Pulls the controls into the fields first, so the UpdateData(false) at the end pushes back what
  // the user typed rather than stale values.
  UpdateData(true);
  const ItemList<PersonRecord>& persons = project_->unidentified_persons;
  if (use_list_) size_ = std::to_string(persons.GetCount());
  ui::ListView list = GetListView(res::IDC_UNID_PERSONS);
  list.DeleteAllItems();
  count_line_ = "Number of unidentified remains: " + std::to_string(persons.GetCount());
  int row = 0;
  // ShownNames returns one display name per person, in list order, so names[row] belongs to the
  // person on that row.
  const std::vector<std::string> names = ShownNames(persons);
  for (const PersonRecord& person : persons) {
    list.InsertItem(row, names[static_cast<std::size_t>(row)]);
    list.SetItemText(row, 1, person.sex != 0 ? "Male" : "Female");
    list.SetItemText(row, 2, DnaSummary(person, *project_));
    ++row;
  }
  UpdateData(false);
}

void CMissingAddUnidDlg::OnAdd() {
  UpdateData(true);
  // Blanks around a name are no part of it; a name is checked only when the user changes it.
  if (const std::string refusal =
          TypedNameRefusal(project_->unidentified_persons, name_, NameRule::kWritten, editing_ ? edited_ + 1 : 0);
      !refusal.empty()) {
    MessageBox(refusal, "Error");
    return;
  }
  if (editing_) {
    // If the remembered position no longer holds a person, nothing is changed, but the edit still
    // counts as done below.
    if (PersonRecord* person = project_->unidentified_persons.GetAt(edited_ + 1)) {
      person->name = name_;
      person->sex = sex_;
    }
  } else {
    auto person = std::make_unique<PersonRecord>(name_);
    person->sex = sex_;
    // Typed against the database the DVI search reads, so DNA entry offers its systems.
    if (project_->GetActiveDatabase() != nullptr) person->database = project_->active_database;
    project_->unidentified_persons.Append(std::move(person));
  }
  project_->SetModified();
  // Resets the prompt and the button to "Add", so the next click appends rather than changes.
  name_ = "Enter name...";
  LeaveEditMode();
  UpdateData(false);
  FillList();
}

void CMissingAddUnidDlg::OnEditPerson() {
  const int row = GetListView(res::IDC_UNID_PERSONS).GetSelectionMark();
  // The selection mark is 0-based and -1 with no selection; GetAt takes a 1-based position, hence
  // row + 1.
  const PersonRecord* person = row >= 0 ? project_->unidentified_persons.GetAt(row + 1) : nullptr;
  if (person == nullptr) {
    MessageBox("Select person to edit", "Error");
    return;
  }
  editing_ = true;
  edited_ = row;
  name_ = person->name;
  // Normalised to 1/0, the two values the radio buttons and OnMale/OnFemale use.
  sex_ = person->sex != 0 ? 1 : 0;
  UpdateData(false);
  SetDlgItemText(res::IDC_UNID_ADD, "Change");
}

void CMissingAddUnidDlg::OnRemove() {
  ui::ListView list = GetListView(res::IDC_UNID_PERSONS);
  const std::vector<int> rows = list.GetSelectedRows();
  if (list.GetSelectionMark() < 0 || rows.empty()) {
    MessageBox("No persons selected", "Error");
    return;
  }
  // Deletes from the highest row down, so earlier rows keep their positions: rows {1, 3} remove
  // position 4, then 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    // DVI match records follow their persons, so none comes to name another sample.
    RemoveUnidentifiedPerson(*project_, *it + 1);
    list.DeleteItem(*it);
  }
  // Stored results depend on the set of samples, so they are marked out of date after any removal.
  project_->InvalidateResults();
  // The remembered position would now name another sample: "Change" must never rename it.
  if (editing_) {
    LeaveEditMode();
    name_ = "Enter name...";
    UpdateData(false);
  }
  FillList();
}

void CMissingAddUnidDlg::OnImport() {
  ui::FileDialog dialog(true, {}, {}, ui::file_flags::kAllowMultiSelect,
                        "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  if (dialog.DoModal() != ui::IDOK) return;
  DialogImportQuestions questions(options_);
  // One question object serves every chosen file, and each file is imported into the project in
  // turn.
  for (const std::string& path : dialog.GetPathNames()) ImportDnaFile(path, questions, 2, *project_);
  SetDnaColumnWidth();
  FillList();
}

void CMissingAddUnidDlg::OnEditDna() {
  ui::ListView list = GetListView(res::IDC_UNID_PERSONS);
  const int row = list.GetSelectionMark();
  // The selected row and the first visible row are kept because FillList clears and rebuilds the
  // list.
  const int top = list.GetTopIndex();
  // On false, nothing is redrawn and the selection stays as it was.
  if (!EditListedPersonDna(*this, &project_->unidentified_persons, row, *project_)) return;
  FillList();
  // Selects the edited row again and scrolls back to where the user was.
  list.SetItemState(row, true, true);
  list.SetSelectionMark(row);
  list.EnsureVisible(top);
}

void CMissingAddUnidDlg::OnCompare() {
  ui::ListView list = GetListView(res::IDC_UNID_PERSONS);
  // Silent when nothing is selected or there are no samples; only persons whose position resolves
  // are passed on.
  if (list.GetSelectionMark() < 0 || project_->unidentified_persons.IsEmpty()) return;
  std::vector<const PersonRecord*> persons;
  for (int row : list.GetSelectedRows())
    if (const PersonRecord* person = project_->unidentified_persons.GetAt(row + 1)) persons.push_back(person);
  CCompareDNADlg dialog(persons, project_, false, nullptr, this);
  dialog.DoModal();
}

void CMissingAddUnidDlg::OnMove() {
  const int row = GetListView(res::IDC_UNID_PERSONS).GetSelectionMark();
  // Only the selection mark is checked and passed, so one sample is moved even when several rows
  // are selected.
  if (row < 0 || project_->unidentified_persons.GetAt(row + 1) == nullptr) {
    MessageBox("Please select sample(s) to move");
    return;
  }
  CMoveSamplesDlg dialog(project_, {row}, this);
  dialog.DoModal();
  // The moved sample's position now names another one.
  if (editing_) LeaveEditMode();
  SetDnaColumnWidth();
  FillList();
}

void CMissingAddUnidDlg::OnBlindSearch() {
  CScanResultDlg window(this);
  // Scans the unidentified samples with the project's second engine, and the hits go to
  // blind_search_matches, not to the DVI match list.
  window.RunForDataSet(&project_->unidentified_persons, project_->GetEngine(1), &project_->blind_search_matches,
                       &project_->databases, project_, project_->GetParametersHolder(), this);
}

void CMissingAddUnidDlg::OnUseList() {
  UpdateData(true);
  // Turning "Use list" on shows the current count at once; turning it off leaves the shown number
  // for the user to edit.
  if (use_list_) size_ = std::to_string(project_->unidentified_persons.GetCount());
  EnableDlgItem(res::IDC_UNID_SIZE, use_list_ == 0);
  UpdateData(false);
}

void CMissingAddUnidDlg::Finish(bool next) {
  UpdateData(true);
  const int count = project_->unidentified_persons.GetCount();
  // The whole text is the size; an empty one keeps the size there was, and a number beyond int is capped.
  int size = 0;
  if (!use_list_ && size_.find_first_not_of(" \t") != std::string::npos) {
    const std::optional<long long> read = ui::ReadTypedWholeNumber(size_);
    if (!read) {
      MessageBox(ui::NotANumberMessage("Size", size_, true), "Error");
      return;
    }
    // Clamped into int: "5000000000" becomes INT_MAX, and "-3" stays -3.
    size = *read > INT_MAX ? INT_MAX : *read < INT_MIN ? INT_MIN : static_cast<int>(*read);
  }
  if (use_list_) {
    size = count;
    project_->dvi_use_list = true;
  } else {
    project_->dvi_use_list = false;
  }
  // Zero or a negative size keeps the stored case size. With use list off, "3" typed and 5 samples
  // listed, 3 is stored and the notice below is shown.
  if (size > 0) project_->dvi_case_size = size;
  if (!use_list_ && size < count) MessageBox(kBiasedPrior, "Notification");
  // Only Next sets 1; Close leaves the 0 that OnInitDialog set.
  if (next) wizard_result_ = 1;
  EndDialog(ui::IDOK);
}

void CMissingAddUnidDlg::LeaveEditMode() {
  editing_ = false;
  // Resets to 0, not to the -1 that RunPage uses; in either case editing_ false is what stops
  // "Change".
  edited_ = 0;
  SetDlgItemText(res::IDC_UNID_ADD, "Add");
}
