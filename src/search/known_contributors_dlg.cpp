#include "search/known_contributors_dlg.h"

#include <vector>

#include "case/dialog_import_questions.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "case/compare_dna_dlg.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import.h"
#include "resources/familial_templates.h"
#include "search/familial_person_support.h"
#include "ui/services.h"

CKnownProfilesDlg::CKnownProfilesDlg(ProjectData* project, PersonRecord* profile,
                                     ItemList<FrequencyDatabase>* databases, const ImportOptions* import_options,
                                     ui::Window* parent)
    : ui::Dialog(res::KnownProfilesTemplate(), parent),
      project_(project),
      profile_(profile),
      contributors_(profile ? &profile->known_contributors : nullptr),
      databases_(databases),
      import_options_(import_options) {}

void CKnownProfilesDlg::DoDataExchange(ui::DataExchange& dx) { dx.Text(res::IDC_KP_NAME, name_); }

const ui::MessageMap& CKnownProfilesDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_KP_ADD, ui::Notify::Click, &CKnownProfilesDlg::OnAdd},
        {res::IDC_KP_EDIT_PERSON, ui::Notify::Click, &CKnownProfilesDlg::OnEditPerson},
        {res::IDC_KP_EDIT_DNA, ui::Notify::Click, &CKnownProfilesDlg::OnEditDna},
        {res::IDC_KP_COMPARE, ui::Notify::Click, &CKnownProfilesDlg::OnCompare},
        {res::IDC_KP_REMOVE, ui::Notify::Click, &CKnownProfilesDlg::OnRemove},
        {res::IDC_KP_IMPORT, ui::Notify::Click, &CKnownProfilesDlg::OnImport},
        {res::IDC_KP_CLOSE, ui::Notify::Click, &CKnownProfilesDlg::OnCloseButton},
    };
    return map;
}

bool CKnownProfilesDlg::OnInitDialog() {
    name_ = kPersonNamePrompt;
    editing_ = false;
    edited_row_ = -1;
    ui::Dialog::OnInitDialog();
    GetEdit(res::IDC_KP_NAME).SetPrompt(kPersonNamePrompt);
    SetWindowText("Known contributors");
    ui::ListView list = GetListView(res::IDC_KP_LIST);
    list.InsertColumn(0, "ID", ui::Align::Left, 120);
    list.InsertColumn(1, "Gender", ui::Align::Left, 50);
    list.InsertColumn(2, "DNA data", ui::Align::Left, 150);
    list.SetExtendedStyle(true, true);
    SetDlgItemText(res::IDC_KP_ADD_GROUP, "Add new person");
    SetDlgItemText(res::IDC_KP_GENDER_GROUP, "Gender");
    SetDlgItemText(res::IDC_KP_ADD, "Add");
    CheckRadioButton(res::IDC_KP_MALE, res::IDC_KP_FEMALE, res::IDC_KP_MALE);
    RefillList();
    return true;
}

void CKnownProfilesDlg::RefillList() {
    ui::ListView list = GetListView(res::IDC_KP_LIST);
    list.DeleteAllItems();
    if (contributors_ == nullptr) return;
    int row = 0;
    const std::vector<std::string> names = ShownNames(*contributors_);
    for (const PersonRecord& person : *contributors_) {
        const std::string dna = FamilialDnaSummary(*project_, person, "0,");
        list.InsertItem(row, names[static_cast<std::size_t>(row)]);
        list.SetItemText(row, 1, person.sex == 1 ? "Male" : "Female");
        list.SetItemText(row, 2, dna.empty() ? "None" : dna);
        ++row;
    }
}

void CKnownProfilesDlg::OnAdd() {
    if (contributors_ == nullptr) return;
    UpdateData(true);
    // Blanks around a name are no part of it; a name is checked only when the user changes it.
    if (const std::string refusal =
            TypedNameRefusal(*contributors_, name_, NameRule::kWritten, editing_ ? edited_row_ + 1 : 0);
        !refusal.empty()) {
        MessageBox(refusal, "Error");
        return;
    }
    const int sex = IsDlgButtonChecked(res::IDC_KP_MALE) ? 1 : 0;
    if (editing_) {
        if (PersonRecord* person = contributors_->GetAt(edited_row_ + 1)) {
            person->name = name_;
            person->sex = sex;
        }
    } else {
        auto person = std::make_unique<PersonRecord>(name_);
        // Typed against the database the searches use, not whichever database is first.
        if (project_->GetActiveDatabase()) person->database = project_->active_database;
        person->sex = sex;
        contributors_->Append(person.release());
    }
    project_->SetModified();
    RefillList();
    name_ = kPersonNamePrompt;
    editing_ = false;
    SetDlgItemText(res::IDC_KP_ADD, "Add");
    UpdateData(false);
}

void CKnownProfilesDlg::OnEditPerson() {
    ui::ListView list = GetListView(res::IDC_KP_LIST);
    const int row = list.GetSelectionMark();
    const PersonRecord* person = contributors_ ? contributors_->GetAt(row + 1) : nullptr;
    if (row < 0 || person == nullptr) {
        MessageBox("Select person to edit", "Error");
        return;
    }
    SetDlgItemText(res::IDC_KP_ADD, "Change");
    editing_ = true;
    edited_row_ = row;
    name_ = person->name;
    CheckRadioButton(res::IDC_KP_MALE, res::IDC_KP_FEMALE, person->sex == 1 ? res::IDC_KP_MALE : res::IDC_KP_FEMALE);
    UpdateData(false);
}

void CKnownProfilesDlg::OnEditDna() {
    ui::ListView list = GetListView(res::IDC_KP_LIST);
    const int row = list.GetSelectionMark();
    if (row < 0 || contributors_ == nullptr || contributors_->GetAt(row + 1) == nullptr) {
        MessageBox("Add/Select person first", "Error");
        return;
    }
    const int top = list.GetTopIndex();
    EditPersonDna(*contributors_, row + 1, databases_, 0, false, this);
    project_->SetModified();
    RefillList();
    list.SetItemState(row, true, true);
    list.SetSelectionMark(row);
    list.EnsureVisible(top);
}

void CKnownProfilesDlg::OnCompare() {
    ui::ListView list = GetListView(res::IDC_KP_LIST);
    if (list.GetSelectionMark() < 0 || contributors_ == nullptr || contributors_->IsEmpty()) return;
    std::vector<const PersonRecord*> persons;
    for (int row : list.GetSelectedRows())
        if (const PersonRecord* person = contributors_->GetAt(row + 1)) persons.push_back(person);
    if (persons.empty()) return;
    CCompareDNADlg compare(persons, project_, false, nullptr, this);
    compare.DoModal();
}

void CKnownProfilesDlg::OnRemove() {
    ui::ListView list = GetListView(res::IDC_KP_LIST);
    const int row = list.GetSelectionMark();
    if (row < 0 || contributors_ == nullptr || !contributors_->RemoveAt(row + 1)) return;
    // A contributor being renamed may have moved or gone: leave change mode.
    editing_ = false;
    edited_row_ = -1;
    SetDlgItemText(res::IDC_KP_ADD, "Add");
    project_->SetModified();
    RefillList();
}

void CKnownProfilesDlg::OnImport() {
    if (contributors_ == nullptr) return;
    ui::FileDialog file(true, {}, {}, 0, "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    project_->import_target = contributors_;
    DialogImportQuestions questions(import_options_);
    ImportDnaFile(file.GetPathName(), questions, 7, *project_);
    project_->import_target = nullptr;
    RefillList();
}
