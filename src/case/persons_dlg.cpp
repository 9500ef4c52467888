#include "case/persons_dlg.h"

#include <optional>

#include "case/case_questions.h"
#include "core/project/case_edits.h"
#include "core/project/case_person_edit.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "ui/services.h"
#include "ui/typed_number.h"

namespace {

// Years the engine's age rules can use; a typing slip such as 19855 is refused.
constexpr int kLastYear = 9999;

}  // namespace

CPersonsDlg::CPersonsDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::PersonsTemplate(), parent), project_(project) {}

void CPersonsDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_PERSONS_NAME, name_);
  dx.Text(res::IDC_PERSONS_YEAR, year_);
  dx.Check(res::IDC_PERSONS_IS_CHILD, is_child_);
  if (!dx.saving()) CheckRadioButton(res::IDC_PERSONS_MALE, res::IDC_PERSONS_FEMALE,
                                     sex_ != 0 ? res::IDC_PERSONS_MALE : res::IDC_PERSONS_FEMALE);
}

const ui::MessageMap& CPersonsDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_PERSONS_ADD, ui::Notify::Click, &CPersonsDlg::OnAdd},
      {res::ID_PERSONS_ENTER, ui::Notify::Click, &CPersonsDlg::OnAdd},
      {res::IDC_PERSONS_REMOVE, ui::Notify::Click, &CPersonsDlg::OnRemove},
      {res::IDC_PERSONS_EDIT, ui::Notify::Click, &CPersonsDlg::OnEdit},
      {res::IDC_PERSONS_LIST, ui::Notify::DoubleClick, &CPersonsDlg::OnEdit},
      {res::IDC_PERSONS_MALE, ui::Notify::Click, &CPersonsDlg::OnMale},
      {res::IDC_PERSONS_FEMALE, ui::Notify::Click, &CPersonsDlg::OnFemale}};
  return map;
}

bool CPersonsDlg::OnInitDialog() {
  sex_ = 0;
  year_.clear();
  Dialog::OnInitDialog();
  GetEdit(res::IDC_PERSONS_NAME).SetPrompt(kPersonNamePrompt);
  SetWindowText("Persons");
  ui::ListView list = GetListView(res::IDC_PERSONS_LIST);
  list.InsertColumn(0, "Name", ui::Align::Left, 105);
  list.InsertColumn(1, "Database", ui::Align::Left, 130);
  list.InsertColumn(2, "Gender", ui::Align::Left, 62);
  list.InsertColumn(3, "Year of birth", ui::Align::Left, 85);
  list.SetExtendedStyle(true, true);
  FillPersonList();
  return true;
}

void CPersonsDlg::FillPersonList() {
  ui::ListView list = GetListView(res::IDC_PERSONS_LIST);
  list.DeleteAllItems();
  int row = 0;
  const std::vector<std::string> names = ShownNames(project_->persons);
  const std::vector<std::string> database_names = ShownNames(project_->databases);
  for (const PersonRecord& person : project_->persons) {
    const FrequencyDatabase* database = project_->databases.GetAt(person.database);
    std::string year = person.year_of_birth == -1 ? std::string() : std::to_string(person.year_of_birth);
    if (person.is_child) year += " (Child)";
    list.InsertItem(row, names[static_cast<std::size_t>(row)]);
    list.SetItemText(row, 1, database ? database_names[static_cast<std::size_t>(person.database - 1)] : "None");
    list.SetItemText(row, 2, person.sex != 0 ? "Male" : "Female");
    list.SetItemText(row, 3, year);
    ++row;
  }
  ui::ComboBox databases = GetComboBox(res::IDC_PERSONS_DATABASES);
  databases.ResetContent();
  databases.AddString("Select Database...");
  for (const std::string& name : database_names) databases.AddString(name);
  // Shows the database the case works with; the window never reads it back.
  databases.SetCurSel(project_->GetActiveDatabase() ? project_->active_database : 0);
}

bool CPersonsDlg::ReadYear(int& year) {
  const std::size_t start = year_.find_first_not_of(" \t");
  if (start == std::string::npos) {
    year = -1;  // not given
    return true;
  }
  // The whole text is the year: "19x0" is a typing slip, not the year 19.
  const std::optional<long long> value = ui::ReadTypedWholeNumber(year_);
  if (!value || *value < 0 || *value > kLastYear) {
    MessageBox("Year of birth must be a whole number from 0 to " + std::to_string(kLastYear) +
                   ", or empty when it is not known",
               "Error");
    return false;
  }
  year = static_cast<int>(*value);
  return true;
}

void CPersonsDlg::OnAdd() {
  UpdateData(true);
  // Blanks around a name are no part of it, and "mother" is the same person as "Mother"; a name is
  // checked only when the user changes it.
  if (const std::string refusal = TypedNameRefusal(project_->persons, name_, NameRule::kSame, editing_ ? edited_ : 0);
      !refusal.empty()) {
    MessageBox(refusal, "Error");
    return;
  }
  int year = -1;
  if (!ReadYear(year)) return;
  if (!editing_) {
    if (AddCasePerson(*project_, name_, sex_, year, is_child_ != 0) != 0) {
      MessageBox("Error adding new person");
      return;
    }
  } else {
    // Relations and pedigrees the change would make impossible are named first; No keeps all.
    const std::string question =
        AskBeforeDropping(*project_, PreviewCasePersonEdit(*project_, edited_, sex_, year, is_child_ != 0));
    if (!question.empty() && MessageBox(question, "Confirm", ui::MB_YESNO) != ui::IDYES) return;
    DroppedByEdit dropped;
    EditCasePerson(*project_, edited_, name_, sex_, year, is_child_ != 0, &dropped);
    // The preview and the rebuild follow the same steps; should they ever part, still say what went.
    if (question.empty() && !dropped.empty()) MessageBox(DescribeDropped(*project_, dropped), "Notification");
  }
  FillPersonList();
  name_ = "Enter name...";
  LeaveEditMode();
  is_child_ = 0;
  year_.clear();
  UpdateData(false);
}

void CPersonsDlg::OnEdit() {
  ui::ListView list = GetListView(res::IDC_PERSONS_LIST);
  const int row = list.GetNextSelected(-1);
  const PersonRecord* person = project_->persons.GetAt(row + 1);
  if (row < 0 || person == nullptr) {
    MessageBox("Select persons to edit", "Error");
    return;
  }
  SetDlgItemText(res::IDC_PERSONS_ADD, "Change");
  editing_ = true;
  edited_ = row + 1;
  name_ = person->GetName();
  year_ = person->year_of_birth == -1 ? std::string() : std::to_string(person->year_of_birth);
  sex_ = person->sex != 0 ? 1 : 0;
  is_child_ = person->is_child ? 1 : 0;
  UpdateData(false);
}

void CPersonsDlg::OnRemove() {
  ui::ListView list = GetListView(res::IDC_PERSONS_LIST);
  const std::vector<int> rows = list.GetSelectedRows();
  if (rows.empty() || project_->persons.IsEmpty()) {
    MessageBox("List must contain a person to remove", "Error");
    return;
  }
  // The person's relations go with him, which silently reshapes pedigrees: ask first.
  std::vector<int> positions;
  for (int row : rows) positions.push_back(row + 1);
  const std::string question = PersonRemovalQuestion(*project_, positions);
  if (!question.empty() && MessageBox(question, "Confirm", ui::MB_YESNO) != ui::IDYES) return;
  project_->InvalidateResults();
  // From the last to the first, so the positions still to come stay valid.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    list.DeleteItem(*it);
    if (RemoveCasePerson(*project_, *it + 1) != 0) MessageBox("Error");
  }
  FillPersonList();
  LeaveEditMode();
  UpdateData(false);
}

void CPersonsDlg::OnMale() { sex_ = 1; }

void CPersonsDlg::OnFemale() { sex_ = 0; }

void CPersonsDlg::LeaveEditMode() {
  editing_ = false;
  edited_ = 0;
  SetDlgItemText(res::IDC_PERSONS_ADD, "Add");
}
