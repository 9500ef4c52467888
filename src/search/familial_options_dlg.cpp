#include "search/familial_options_dlg.h"

#include <algorithm>
#include <array>

#include "case/dialog_import_questions.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "search/search_checks.h"
#include "core/project/blind_match_list.h"
#include "core/project/decimal_text.h"
#include "core/project/project_data.h"
#include "io/imports/dna_import.h"
#include "resources/familial_templates.h"
#include "search/familial_match_guard.h"
#include "search/familial_person_support.h"
#include "search/known_contributors_dlg.h"
#include "search/scan_new_search_dlg.h"
#include "ui/services.h"

namespace {


struct RelationshipRow {
    const char* shown;
    const char* comment;
    const char* stored;
};
constexpr std::array<RelationshipRow, 6> kRelationships{{
    {"Parent-child", "k0=0, k1=1, k2=0", "Parent-child"},
    {"Siblings", "k0=0.25, k1=0.5, k2=0.25", "Siblings"},
    {"Half-siblings", "k0=0.5, k1=0.5, k2=0", "Half-siblings"},
    {"Cousins", "k0=0.75, k1=0.25, k2=0", "Cousins"},
    {"Double cousins", "k0=0.5625, k1=0.375, k2=0.0625", "Double-cousins"},
    {"Direct match", "", "Direct-match"},
}};

struct VersusButton {
    int id;
    int code;
};
// In the order the stored code is read back from the buttons.
constexpr std::array<VersusButton, 4> kVersus{{{res::IDC_FSP_UNRELATED, 1},
                                               {res::IDC_FSP_2ND_COUSINS, 6},
                                               {res::IDC_FSP_COUSINS, 5},
                                               {res::IDC_FSP_SIBLINGS, 4}}};

}  // namespace

CDatabaseSearchProfileDlg::CDatabaseSearchProfileDlg(ui::Window* parent)
    : ui::Dialog(res::FamilialProfilesTemplate(), parent) {}

int CDatabaseSearchProfileDlg::RunPage(ProjectData* project, ItemList<PersonRecord>* profiles,
                                       ItemList<FrequencyDatabase>* databases, const ImportOptions* import_options,
                                       ui::Window* parent) {
    project_ = project;
    profiles_ = profiles;
    databases_ = databases;
    import_options_ = import_options;
    editing_ = false;
    edited_row_ = -1;
    if (parent) SetParent(parent);
    return DoModal();
}

void CDatabaseSearchProfileDlg::DoDataExchange(ui::DataExchange& dx) {
    dx.Text(res::IDC_FSP_NAME, name_);
    dx.Check(res::IDC_FSP_MIXTURE, mixture_);
    dx.Text(res::IDC_FSP_THRESHOLD, threshold_);
    dx.Text(res::IDC_FSP_THETA, theta_);
    dx.Text(res::IDC_FSP_DROPIN, drop_in_);
    dx.Text(res::IDC_FSP_DROPOUT, dropout_);
    dx.Text(res::IDC_FSP_ERROR, typing_error_);
}

const ui::MessageMap& CDatabaseSearchProfileDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_FSP_ADD, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnAdd},
        {res::IDC_FSP_EDIT_PERSON, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnEditPerson},
        {res::IDC_FSP_EDIT_DNA, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnEditDna},
        {res::IDC_FSP_LIST, ui::Notify::DoubleClick, &CDatabaseSearchProfileDlg::OnEditDna},
        {res::IDC_FSP_REMOVE, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnRemove},
        {res::IDC_FSP_REMOVE_ALL, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnRemoveAll},
        {res::IDC_FSP_KNOWN, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnKnownContributors},
        {res::IDC_FSP_IMPORT, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnImport},
        {res::IDC_FSP_NEXT, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnNext},
        {res::IDC_FSP_PREV, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnPrev},
        {res::IDC_FSP_CLOSE, ui::Notify::Click, &CDatabaseSearchProfileDlg::OnCloseButton},
    };
    return map;
}

bool CDatabaseSearchProfileDlg::OnInitDialog() {
    const CalculationParameters& parameters = *project_->GetParameters();
    name_ = kPersonNamePrompt;
    typing_error_ = FormatReal(parameters.typing_error);
    dropout_ = FormatReal(parameters.dropout);
    drop_in_ = FormatReal(parameters.drop_in);
    threshold_ = FormatReal(project_->lr_threshold);
    theta_ = FormatReal(parameters.theta);
    ui::Dialog::OnInitDialog();
    GetEdit(res::IDC_FSP_NAME).SetPrompt(kPersonNamePrompt);
    SetWindowText("Familial searching - Options");

    ui::ListView list = GetListView(res::IDC_FSP_LIST);
    list.InsertColumn(0, "ID", ui::Align::Left, 85);
    list.InsertColumn(1, "Gender", ui::Align::Left, 50);
    ResetDnaColumn();
    list.SetExtendedStyle(true, true);

    ui::ListView relations = GetListView(res::IDC_FSP_RELATIONS);
    relations.InsertColumn(0, res::kRelationshipsColumn, ui::Align::Left, 80);
    relations.InsertColumn(1, "Comment", ui::Align::Left, 150);
    relations.SetExtendedStyle(true, false);
    int row = 0;
    for (const RelationshipRow& r : kRelationships) {
        relations.InsertItem(row, r.shown);
        relations.SetItemText(row, 1, r.comment);
        const auto& names = project_->relation_names;
        relations.SetItemState(row, std::find(names.begin(), names.end(), r.stored) != names.end(), false);
        ++row;
    }
    for (const VersusButton& b : kVersus)
        if (b.code == project_->versus_code) CheckRadioButton(res::IDC_FSP_UNRELATED, res::IDC_FSP_SIBLINGS, b.id);

    // The page shows Male ticked as it opens, as the database page and known contributors do: a
    // profile added before either button is touched is male, as shown.
    CheckRadioButton(res::IDC_FSP_MALE, res::IDC_FSP_FEMALE, res::IDC_FSP_MALE);
    SetDlgItemText(res::IDC_FSP_INFO, "The k0, k1 and k2 values corresponds to IBD probabilities.");
    SetDlgItemText(res::IDC_FSP_ADD, "Add");
    wizard_result_ = 0;
    UpdateData(false);
    RefillList();
    return true;
}

void CDatabaseSearchProfileDlg::ResetDnaColumn() {
    ui::ListView list = GetListView(res::IDC_FSP_LIST);
    while (list.GetColumnCount() > 2) list.DeleteColumn(2);
    int most = 0;
    if (profiles_)
        for (const PersonRecord& person : *profiles_) most = std::max(most, TypingCount(person));
    list.InsertColumn(2, "DNA data", ui::Align::Left, FamilialDnaColumnWidth(most));
}

void CDatabaseSearchProfileDlg::RefillList() {
    ui::ListView list = GetListView(res::IDC_FSP_LIST);
    list.DeleteAllItems();
    if (profiles_ == nullptr) return;
    int row = 0;
    const std::vector<std::string> names = ShownNames(*profiles_);
    for (const PersonRecord& person : *profiles_) {
        const std::string dna = FamilialDnaSummary(*project_, person, "0,");
        const std::string& name = names[static_cast<std::size_t>(row)];
        list.InsertItem(row, person.IsMixture() ? name + " (Mixture)" : name);
        list.SetItemText(row, 1, person.sex != 0 ? "Male" : "Female");
        list.SetItemText(row, 2, dna.empty() ? "None" : dna);
        ++row;
    }
}

bool CDatabaseSearchProfileDlg::StoreOptions() {
    UpdateData(true);
    int versus = project_->versus_code;
    for (const VersusButton& b : kVersus)
        if (IsDlgButtonChecked(b.id)) {
            versus = b.code;
            break;
        }

    struct Field {
        const std::string* text;
        const char* message;
        double value = 0.0;
    };
    std::array<Field, 4> fields{{
        {&theta_, "Theta (Fst) must be a number between 0.0 and 1.0"},
        {&typing_error_, "Typing error must be a number between 0.0 and 1.0"},
        {&dropout_, "Dropout probability must be a number between 0.0 and 1.0"},
        {&drop_in_, "Dropin parameter must be a number between 0.0 and 1.0"},
    }};
    // Every entry is checked before anything is stored: a refused entry changes nothing.
    for (Field& f : fields) {
        if (!ReadSearchNumber(*f.text, f.value) || f.value < 0.0 || f.value > 1.0) {
            MessageBox(f.message, "Error");
            return false;
        }
    }
    if (fields[0].value >= 1.0) {
        MessageBox(kThetaBelowOneMessage, "Error");
        return false;
    }
    // "-1" keeps the stored threshold; any other entry must read as a number.
    double threshold = 0.0;
    if (!ReadSearchNumber(threshold_, threshold)) {
        MessageBox("LR threshold must be a number", "Error");
        return false;
    }

    CalculationParameters& parameters = *project_->GetParameters();
    const bool changed = parameters.theta != fields[0].value || parameters.typing_error != fields[1].value ||
                         parameters.dropout != fields[2].value || parameters.drop_in != fields[3].value;
    parameters.theta = fields[0].value;
    parameters.typing_error = fields[1].value;
    parameters.dropout = fields[2].value;
    parameters.drop_in = fields[3].value;
    // Theta is also the case's: its results are stale once it changed.
    if (changed) project_->InvalidateResults();

    std::vector<std::string> names;
    ui::ListView relations = GetListView(res::IDC_FSP_RELATIONS);
    for (int row = 0; row < static_cast<int>(kRelationships.size()); ++row)
        if (relations.IsSelected(row)) names.push_back(kRelationships[static_cast<size_t>(row)].stored);
    project_->SetSearchOptions(threshold, versus, names);
    return true;
}

void CDatabaseSearchProfileDlg::OnNext() {
    if (!StoreOptions()) return;
    wizard_result_ = 1;
    EndDialog(kClosed);
}

void CDatabaseSearchProfileDlg::OnPrev() {
    if (!StoreOptions()) return;
    wizard_result_ = -1;
    EndDialog(kClosed);
}

void CDatabaseSearchProfileDlg::OnCloseButton() {
    if (!StoreOptions()) return;
    EndDialog(kClosed);
}

void CDatabaseSearchProfileDlg::OnAdd() {
    UpdateData(true);
    // Blanks around a name are no part of it; a name is checked only when the user changes it.
    if (const std::string refusal =
            TypedNameRefusal(*profiles_, name_, NameRule::kWritten, editing_ ? edited_row_ + 1 : 0);
        !refusal.empty()) {
        MessageBox(refusal, "Error");
        return;
    }
    // Only a change of a listed person can leave the matches naming what no longer is.
    const DataSetStamp before = editing_ ? StampDataSet(*profiles_) : DataSetStamp{};
    const int sex = IsDlgButtonChecked(res::IDC_FSP_MALE) ? 1 : 0;
    if (editing_) {
        if (PersonRecord* person = profiles_->GetAt(edited_row_ + 1)) {
            person->name = name_;
            person->sex = sex;
            person->mixture = mixture_ != 0;
        }
    } else {
        auto person = std::make_unique<PersonRecord>(name_);
        // Typed against the database the searches use, not whichever database is first.
        if (project_->GetActiveDatabase()) person->database = project_->active_database;
        person->sex = sex;
        person->mixture = mixture_ != 0;
        profiles_->Append(person.release());
    }
    project_->SetModified();
    // A renamed person no longer matches what the last search found.
    if (editing_ && !(StampDataSet(*profiles_) == before)) DropFamilialMatchesAfterShift(*project_, this);
    name_ = kPersonNamePrompt;
    SetDlgItemText(res::IDC_FSP_ADD, "Add");
    editing_ = false;
    UpdateData(false);
    RefillList();
}

void CDatabaseSearchProfileDlg::OnEditPerson() {
    const int row = GetListView(res::IDC_FSP_LIST).GetSelectionMark();
    const PersonRecord* person = profiles_->GetAt(row + 1);
    if (row < 0 || person == nullptr) {
        MessageBox("Select person to edit", "Error");
        return;
    }
    SetDlgItemText(res::IDC_FSP_ADD, "Change");
    editing_ = true;
    edited_row_ = row;
    name_ = person->name;
    mixture_ = person->IsMixture() ? 1 : 0;
    CheckRadioButton(res::IDC_FSP_MALE, res::IDC_FSP_FEMALE, person->sex != 0 ? res::IDC_FSP_MALE : res::IDC_FSP_FEMALE);
    UpdateData(false);
}

void CDatabaseSearchProfileDlg::OnEditDna() {
    ui::ListView list = GetListView(res::IDC_FSP_LIST);
    const int row = list.GetSelectionMark();
    if (row < 0 || profiles_->GetAt(row + 1) == nullptr) {
        MessageBox("Add/Select person first", "Error");
        return;
    }
    if (project_->databases.IsEmpty()) {
        MessageBox("Add Allele System", "Error");
        return;
    }
    const int top = list.GetTopIndex();
    const DataSetStamp before = StampDataSet(*profiles_);
    // A profile moved here from the database arrives packed: it is unpacked for good, so that
    // the edit reaches its stored typings.
    EditPersonDna(*profiles_, row + 1, databases_, 1, false, this);
    project_->SetModified();
    // Matches were scored on the typings as they were.
    if (!(StampDataSet(*profiles_) == before)) DropFamilialMatchesAfterShift(*project_, this);
    RefillList();
    list.SetItemState(row, true, true);
    list.SetSelectionMark(row);
    if (list.GetItemCount() > 0) list.EnsureVisible(list.GetItemCount() - 1);
    list.EnsureVisible(top);
}

void CDatabaseSearchProfileDlg::OnRemove() {
    ui::ListView list = GetListView(res::IDC_FSP_LIST);
    if (list.GetSelectionMark() < 0) {
        MessageBox("No profiles selected", "Error");
        return;
    }
    std::vector<int> rows = list.GetSelectedRows();
    bool removed = false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        removed |= profiles_->RemoveAt(*it + 1);
        list.DeleteItem(*it);
    }
    if (removed) {
        editing_ = false;
        SetDlgItemText(res::IDC_FSP_ADD, "Add");
        project_->SetModified();
        DropFamilialMatchesAfterShift(*project_, this);
    }
    RefillList();
}

void CDatabaseSearchProfileDlg::OnRemoveAll() {
    ui::ListView list = GetListView(res::IDC_FSP_LIST);
    const bool any = !profiles_->IsEmpty();
    for (int n = profiles_->GetCount(); n >= 1; --n) {
        profiles_->RemoveAt(n);
        list.DeleteItem(n - 1);
    }
    if (any) {
        editing_ = false;
        SetDlgItemText(res::IDC_FSP_ADD, "Add");
        project_->SetModified();
        DropFamilialMatchesAfterShift(*project_, this);
    }
}

void CDatabaseSearchProfileDlg::OnKnownContributors() {
    const int row = GetListView(res::IDC_FSP_LIST).GetSelectionMark();
    PersonRecord* profile = row < 0 ? nullptr : profiles_->GetAt(row + 1);
    if (profile == nullptr) return;
    CKnownProfilesDlg dialog(project_, profile, databases_, import_options_, this);
    dialog.DoModal();
}

void CDatabaseSearchProfileDlg::OnImport() {
    ui::FileDialog file(true, {}, {}, 0, "Txt/XML Files (*.txt;*.xml)|*.txt;*.xml|All Files (*.*)|*.*||", this);
    if (file.DoModal() != ui::IDOK) return;
    DialogImportQuestions questions(import_options_);
    ImportDnaFile(file.GetPathName(), questions, 5, *project_);
    ResetDnaColumn();
    RefillList();
}
