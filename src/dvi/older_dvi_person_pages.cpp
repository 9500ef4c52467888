#include "dvi/older_dvi_person_pages.h"

#include "case/dialog_import_questions.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/person_removal.h"
#include "core/project/project_data.h"
#include "dvi/family_edits.h"
#include "dvi/older_dvi_summary.h"
#include "dvi/person_dna_edit.h"
#include "io/imports/dna_import.h"
#include "io/imports/reference_family_stage.h"
#include "resources/older_dvi_templates.h"
#include "ui/services.h"

namespace {

constexpr const char* kTextFilter = "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr int kEnded = 5;

}  // namespace

void RemoveOlderReferencePerson(ProjectData& project, int position) {
    DropMemberFromRelations(project.dvi_second_relations, position);
    DropMemberFromRelations(project.dvi_relations, position);
    DropMemberFromPedigrees(project.dvi_pedigrees, position);
}

COlderDviPersonPage::COlderDviPersonPage(const ui::DialogTemplate& tmpl, bool reference)
    : ui::Dialog(tmpl), reference_(reference) {}

CDVIAddRefDlg::CDVIAddRefDlg() : COlderDviPersonPage(res::OldDviReferencesTemplate(), true) {}

CAddUnidentifiedDlg::CAddUnidentifiedDlg() : COlderDviPersonPage(res::OldDviUnidentifiedTemplate(), false) {}

void COlderDviPersonPage::RunPage(ProjectData& project, const ImportOptions* options, ui::Window* parent) {
    project_ = &project;
    options_ = options;
    wizard_result_ = 0;
    if (parent) SetParent(parent);
    DoModal();
}

bool COlderDviPersonPage::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText(reference_ ? "DVI - Reference persons" : "DVI - Unidentified persons");
    SetDlgItemText(res::IDC_OLD_PERSONS_NAME, kPersonNamePrompt);
    GetEdit(res::IDC_OLD_PERSONS_NAME).SetPrompt(kPersonNamePrompt);
    CheckRadioButton(res::IDC_OLD_PERSONS_MALE, res::IDC_OLD_PERSONS_FEMALE, res::IDC_OLD_PERSONS_MALE);
    sex_ = 1;
    GetListView(res::IDC_OLD_PERSONS_LIST).SetExtendedStyle(true, true);
    FillList();
    return true;
}

void COlderDviPersonPage::FillList() {
    ItemList<PersonRecord>& persons = reference_ ? project_->dvi_reference_persons : project_->unidentified_persons;
    ui::ListView list = GetListView(res::IDC_OLD_PERSONS_LIST);
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    list.InsertColumn(0, "ID", ui::Align::Left, 85);
    list.InsertColumn(1, "Gender", ui::Align::Left, 50);
    list.InsertColumn(2, "DNA data", ui::Align::Left, DnaColumnWidth(persons, reference_ ? 170 : 178));
    const MissingAlleleText style = reference_ ? MissingAlleleText::NotAvailable : MissingAlleleText::Zero;
    int row = 0;
    const std::vector<std::string> names = ShownNames(persons);
    for (const PersonRecord& p : persons) {
        list.InsertItem(row, names[static_cast<std::size_t>(row)]);
        list.SetItemText(row, 1, p.sex == 1 ? "Male" : "Female");
        list.SetItemText(row, 2, DnaSummary(*project_, p, style));
        ++row;
    }
}

const ui::MessageMap& COlderDviPersonPage::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_OLD_PERSONS_ADD, ui::Notify::Click, &COlderDviPersonPage::OnAdd},
        {res::IDC_OLD_PERSONS_REMOVE, ui::Notify::Click, &COlderDviPersonPage::OnRemove},
        {res::IDC_OLD_PERSONS_IMPORT, ui::Notify::Click, &COlderDviPersonPage::OnImport},
        {res::IDC_OLD_PERSONS_EDIT_DNA, ui::Notify::Click, &COlderDviPersonPage::OnEditDna},
        {res::IDC_OLD_PERSONS_LIST, ui::Notify::DoubleClick, &COlderDviPersonPage::OnEditDna},
        {res::IDC_OLD_PERSONS_NEXT, ui::Notify::Click, &COlderDviPersonPage::OnNext},
        {res::IDC_OLD_PERSONS_PREVIOUS, ui::Notify::Click, &COlderDviPersonPage::OnPrevious},
        {res::IDC_OLD_PERSONS_CLOSE, ui::Notify::Click, &COlderDviPersonPage::OnCloseButton},
        {res::IDC_OLD_PERSONS_MALE, ui::Notify::Click, &COlderDviPersonPage::OnMale},
        {res::IDC_OLD_PERSONS_FEMALE, ui::Notify::Click, &COlderDviPersonPage::OnFemale},
    };
    return map;
}

void COlderDviPersonPage::OnMale() { sex_ = 1; }
void COlderDviPersonPage::OnFemale() { sex_ = 0; }

void COlderDviPersonPage::OnAdd() {
    ItemList<PersonRecord>& persons = reference_ ? project_->dvi_reference_persons : project_->unidentified_persons;
    const std::string name = TrimmedName(GetDlgItemText(res::IDC_OLD_PERSONS_NAME));
    if (!IsUsablePersonName(name)) {
        MessageBox(kPersonNameMissing, "Error");
        return;
    }
    auto person = std::make_unique<PersonRecord>(name);
    person->sex = reference_ ? sex_ : (IsDlgButtonChecked(res::IDC_OLD_PERSONS_MALE) ? 1 : 0);
    persons.Append(std::move(person));
    project_->SetModified();
    FillList();
}

void COlderDviPersonPage::OnRemove() {
    ItemList<PersonRecord>& persons = reference_ ? project_->dvi_reference_persons : project_->unidentified_persons;
    const int row = GetListView(res::IDC_OLD_PERSONS_LIST).GetSelectionMark();
    if (row < 0 || row >= persons.GetCount()) {
        MessageBox("No persons selected", "Error");
        return;
    }
    if (reference_) {
        persons.RemoveAt(row + 1);
        RemoveOlderReferencePerson(*project_, row + 1);
    } else {
        RemoveUnidentifiedPerson(*project_, row + 1);  // the DVI match records follow their persons
    }
    project_->SetModified();
    FillList();
}

void COlderDviPersonPage::OnImport() {
    ui::FileDialog file(true, "", "", 0, kTextFilter, this);
    if (file.DoModal() != ui::IDOK) return;
    const std::string path = file.GetPathName();
    if (reference_) {
        const std::string name = FileNameOfPath(path);
        const std::string title = name.substr(0, name.size() < 4 ? 0 : name.size() - 4);
        if (MessageBox("Change project name to " + MessageName(title), "Project name", ui::MB_OKCANCEL) == ui::IDOK)
            project_->SetName(title);
    }
    DialogImportQuestions questions(options_);
    ImportDnaFile(path, questions, reference_ ? 3 : 2, *project_);
    FillList();
}

void COlderDviPersonPage::OnEditDna() {
    ItemList<PersonRecord>& persons = reference_ ? project_->dvi_reference_persons : project_->unidentified_persons;
    const int row = GetListView(res::IDC_OLD_PERSONS_LIST).GetSelectionMark();
    if (!EditListedPersonDna(*this, &persons, row, *project_)) return;
    FillList();
}

void COlderDviPersonPage::OnNext() {
    wizard_result_ = 1;
    EndDialog(kEnded);
}

void COlderDviPersonPage::OnPrevious() {
    wizard_result_ = -1;
    EndDialog(kEnded);
}

void COlderDviPersonPage::OnCloseButton() { EndDialog(kEnded); }
void COlderDviPersonPage::OnCancel() { OnCloseButton(); }
void COlderDviPersonPage::OnClose() { OnCloseButton(); }
