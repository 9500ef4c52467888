#include "search/familial_database_dlg.h"

#include <algorithm>
#include <vector>

#include "case/dialog_import_questions.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "case/compare_dna_dlg.h"
#include "core/project/blind_match_list.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import.h"
#include "resources/familial_templates.h"
#include "search/familial_match_guard.h"
#include "search/familial_person_support.h"
#include "search/sample_find_dlg.h"
#include "search/scan_result_dlg.h"
#include "ui/services.h"

CDatabaseSearchImportDlg::CDatabaseSearchImportDlg(ui::Window* parent)
    : ui::Dialog(res::FamilialDatabaseTemplate(), parent) {}

int CDatabaseSearchImportDlg::RunPage(ProjectData* project, ItemList<PersonRecord>* database,
                                      ItemList<FrequencyDatabase>* databases, const ImportOptions* import_options,
                                      ui::Window* parent) {
    project_ = project;
    database_ = database;
    databases_ = databases;
    import_options_ = import_options;
    editing_ = false;
    edited_row_ = -1;
    sex_ = 0;
    if (parent) SetParent(parent);
    return DoModal();
}

void CDatabaseSearchImportDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Text(res::IDC_FSDB_NAME, name_);
    dx.Check(res::IDC_FSDB_MIXTURE, mixture_);
    dx.Text(res::IDC_FSDB_SIZE, size_text_);
}

const ui::MessageMap& CDatabaseSearchImportDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_FSDB_ADD, ui::Notify::Click, &CDatabaseSearchImportDlg::OnAdd},
        {res::IDC_FSDB_EDIT_PERSON, ui::Notify::Click, &CDatabaseSearchImportDlg::OnEditPerson},
        {res::IDC_FSDB_EDIT_DNA, ui::Notify::Click, &CDatabaseSearchImportDlg::OnEditDna},
        {res::IDC_FSDB_LIST, ui::Notify::DoubleClick, &CDatabaseSearchImportDlg::OnEditDna},
        {res::IDC_FSDB_LIST, ui::Notify::RowClick, &CDatabaseSearchImportDlg::OnListClick},
        {res::IDC_FSDB_COMPARE, ui::Notify::Click, &CDatabaseSearchImportDlg::OnCompare},
        {res::IDC_FSDB_REMOVE, ui::Notify::Click, &CDatabaseSearchImportDlg::OnRemove},
        {res::IDC_FSDB_IMPORT, ui::Notify::Click, &CDatabaseSearchImportDlg::OnImport},
        {res::IDC_FSDB_BLIND_SEARCH, ui::Notify::Click, &CDatabaseSearchImportDlg::OnBlindSearch},
        {res::IDC_FSDB_FIND, ui::Notify::Click, &CDatabaseSearchImportDlg::OnFind},
        {res::IDC_FSDB_NEXT, ui::Notify::Click, &CDatabaseSearchImportDlg::OnNext},
        {res::IDC_FSDB_CLOSE, ui::Notify::Click, &CDatabaseSearchImportDlg::OnCloseButton},
    };
    return map;
}

bool CDatabaseSearchImportDlg::OnInitDialog() {
    name_ = kPersonNamePrompt;
    ui::Dialog::OnInitDialog();
    GetEdit(res::IDC_FSDB_NAME).SetPrompt(kPersonNamePrompt);
    SetWindowText("Familial searching - Import database");
    ui::ListView list = GetListView(res::IDC_FSDB_LIST);
    list.InsertColumn(0, "ID", ui::Align::Left, 85);
    list.InsertColumn(1, "Gender", ui::Align::Left, 60);
    list.InsertColumn(2, "Category", ui::Align::Left, 70);
    ResetDnaColumn();
    display_limit_ = kDisplayStep;
    list.SetExtendedStyle(true, true);
    CheckRadioButton(res::IDC_FSDB_MALE, res::IDC_FSDB_FEMALE, res::IDC_FSDB_MALE);
    SetDlgItemText(res::IDC_FSDB_ADD_GROUP, "Add person to database");
    SetDlgItemText(res::IDC_FSDB_GENDER_GROUP, "Gender");
    SetDlgItemText(res::IDC_FSDB_ADD, "Add");
    RefillList();
    wizard_result_ = 0;
    return true;
}

void CDatabaseSearchImportDlg::ResetDnaColumn() {
    ui::ListView list = GetListView(res::IDC_FSDB_LIST);
    while (list.GetColumnCount() > 3) list.DeleteColumn(3);
    int most = 0;
    for (PersonRecord& person : *database_) {
        person.PackDnaData();
        most = std::max(most, TypingCount(person));
    }
    list.InsertColumn(3, "DNA data", ui::Align::Left, FamilialDnaColumnWidth(most));
}

void CDatabaseSearchImportDlg::RefillList() {
    UpdateData(true);
    ui::ListView list = GetListView(res::IDC_FSDB_LIST);
    list.DeleteAllItems();
    size_text_ = "Database size: " + std::to_string(database_->GetCount());
    UpdateData(false);
    int n = database_->GetCount();
    if (display_limit_ < n) {
        list.InsertItem(0, "Display more...");
        n = display_limit_;
    }
    int row = 0;
    // The rows shown, told apart among themselves: a database can hold millions of names.
    std::vector<std::string> names;
    for (const PersonRecord& person : *database_) {
        if (static_cast<int>(names.size()) >= n) break;
        names.push_back(person.name);
    }
    names = MessageNameList(names);
    for (PersonRecord& person : *database_) {
        if (row >= n) break;
        person.PackDnaData();
        const std::string dna = FamilialDnaSummary(*project_, person, "0, ");
        const std::string& name = names[static_cast<std::size_t>(row)];
        list.InsertItem(row, person.IsMixture() ? name + " (Mixture)" : name);
        list.SetItemText(row, 1, person.sex == 1 ? "Male" : "Female");
        list.SetItemText(row, 2, MessageName(person.GetCategory()));
        list.SetItemText(row, 3, dna.empty() ? "None" : dna);
        ++row;
    }
}

void CDatabaseSearchImportDlg::OnAdd() {
    UpdateData(true);
    if (!IsUsablePersonName(name_)) {
        MessageBox(kPersonNameMissing, "Error");
        return;
    }
    name_ = TrimmedName(name_);  // blanks around a name are no part of it
    // Only a change of a listed person can leave the matches naming what no longer is.
    const DataSetStamp before = editing_ ? StampDataSet(*database_) : DataSetStamp{};
    const int sex = IsDlgButtonChecked(res::IDC_FSDB_MALE) ? 1 : 0;
    if (editing_) {
        if (PersonRecord* person = database_->GetAt(edited_row_ + 1)) {
            person->name = name_;
            person->mixture = mixture_ != 0;
            person->sex = sex;
        }
    } else {
        auto person = std::make_unique<PersonRecord>(name_);
        // Typed against the database the searches use, not whichever database is first.
        if (project_->GetActiveDatabase()) person->database = project_->active_database;
        person->mixture = mixture_ != 0;
        person->sex = sex;
        database_->Append(person.release());
    }
    project_->SetModified();
    // A renamed person no longer matches what the last search found.
    if (editing_ && !(StampDataSet(*database_) == before)) DropFamilialMatchesAfterShift(*project_, this);
    name_ = kPersonNamePrompt;
    SetDlgItemText(res::IDC_FSDB_ADD, "Add");
    editing_ = false;
    edited_row_ = 0;
    mixture_ = 0;
    UpdateData(false);
    RefillList();
}

void CDatabaseSearchImportDlg::OnEditPerson() {
    const int row = GetListView(res::IDC_FSDB_LIST).GetSelectionMark();
    const PersonRecord* person = row < 0 || row >= display_limit_ ? nullptr : database_->GetAt(row + 1);
    if (person == nullptr) {
        MessageBox("Select person to edit", "Error");
        return;
    }
    SetDlgItemText(res::IDC_FSDB_ADD, "Change");
    editing_ = true;
    edited_row_ = row;
    name_ = person->name;
    if (person->IsMixture()) mixture_ = 1;
    sex_ = person->sex == 1 ? 1 : 0;
    CheckRadioButton(res::IDC_FSDB_MALE, res::IDC_FSDB_FEMALE, sex_ == 1 ? res::IDC_FSDB_MALE : res::IDC_FSDB_FEMALE);
    UpdateData(false);
}

void CDatabaseSearchImportDlg::OnEditDna() {
    ui::ListView list = GetListView(res::IDC_FSDB_LIST);
    const int row = list.GetSelectionMark();
    if (row < 0 || row >= display_limit_ || database_->GetAt(row + 1) == nullptr) {
        MessageBox("Add/Select person first", "Error");
        return;
    }
    if (databases_ == nullptr || databases_->IsEmpty()) {
        MessageBox("Add Allele System", "Error");
        return;
    }
    const int top = list.GetTopIndex();
    const DataSetStamp before = StampDataSet(*database_);
    // The person is unpacked for the entry and packed again, so the edit reaches its stored typings.
    EditPersonDna(*database_, row + 1, databases_, 1, true, this);
    project_->SetModified();
    // Matches were scored on the typings as they were.
    if (!(StampDataSet(*database_) == before)) DropFamilialMatchesAfterShift(*project_, this);
    RefillList();
    list.SetItemState(row, true, true);
    list.SetSelectionMark(row);
    list.EnsureVisible(top);
}

void CDatabaseSearchImportDlg::OnCompare() {
    ui::ListView list = GetListView(res::IDC_FSDB_LIST);
    if (list.GetSelectionMark() < 0 || database_->IsEmpty()) return;
    std::vector<const PersonRecord*> persons;
    for (int row : list.GetSelectedRows())
        if (row < display_limit_)
            if (const PersonRecord* person = database_->GetAt(row + 1)) persons.push_back(person);
    if (persons.empty()) return;
    CCompareDNADlg compare(persons, project_, false, nullptr, this);
    compare.DoModal();
}

void CDatabaseSearchImportDlg::OnRemove() {
    ui::ListView list = GetListView(res::IDC_FSDB_LIST);
    if (list.GetSelectionMark() < 0) {
        MessageBox("No profile(s) selected", "Error");
        return;
    }
    std::vector<int> rows = list.GetSelectedRows();
    bool removed = false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it >= display_limit_) continue;  // the "Display more..." row names nobody
        removed |= database_->RemoveAt(*it + 1);
        list.DeleteItem(*it);
    }
    if (!removed) return;
    // A person being renamed may have gone or moved: leave change mode.
    editing_ = false;
    SetDlgItemText(res::IDC_FSDB_ADD, "Add");
    project_->SetModified();
    DropFamilialMatchesAfterShift(*project_, this);
    RefillList();
}

void CDatabaseSearchImportDlg::OnImport() {
    ui::FileDialog file(true, {}, {}, 0, "Txt/XML Files (*.txt;*.xml)|*.txt;*.xml|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    DialogImportQuestions questions(import_options_);
    ImportDnaFile(file.GetPathName(), questions, 4, *project_);
    ResetDnaColumn();
    RefillList();
}

void CDatabaseSearchImportDlg::OnBlindSearch() {
    const DataSetStamp before = StampDataSet(*database_);
    CScanResultDlg window(this);
    window.RunForDataSet(database_, project_->GetEngine(1), &project_->blind_search_matches, &project_->databases,
                         project_, project_->GetParametersHolder(), this);
    // A merge replaces two database persons by one and moves those behind them.
    if (!(StampDataSet(*database_) == before)) {
        editing_ = false;
        SetDlgItemText(res::IDC_FSDB_ADD, "Add");
        DropFamilialMatchesAfterShift(*project_, this);
        RefillList();
    }
}

void CDatabaseSearchImportDlg::OnFind() {
    MessageBox("Feature is not implemented yet. Will appear in version 3.2");
    if (database_->IsEmpty()) return;
    CFindSampleDlg find(project_, database_, &project_->fs_profiles, this);
    find.DoModal();
    // Move and Remove change the database: list what it now holds.
    RefillList();
}

void CDatabaseSearchImportDlg::OnListClick() {
    const int row = GetListView(res::IDC_FSDB_LIST).GetSelectionMark();
    if (row == display_limit_ && display_limit_ < database_->GetCount()) {
        display_limit_ += kDisplayStep;
        RefillList();
    }
}

void CDatabaseSearchImportDlg::OnNext() {
    wizard_result_ = 1;
    EndDialog(kClosed);
}

void CDatabaseSearchImportDlg::OnCloseButton() { EndDialog(kClosed); }
