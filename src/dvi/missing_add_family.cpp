#include "dvi/missing_add_family.h"

#include <memory>

#include "case/dialog_import_questions.h"
#include "core/project/family_edit.h"
#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "core/project/reference_family.h"
#include "core/project/reference_links.h"
#include "dvi/dvi_add_template_ped_dlg.h"
#include "dvi/family_edits.h"
#include "dvi/person_dna_edit.h"
#include "io/imports/dna_import.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/services.h"

namespace {
constexpr int kDnaColumnWidth = 182;
}  // namespace

CMissingAddFamily::CMissingAddFamily(ui::Window* parent) : Dialog(res::DviFamilyTemplate(), parent) {}

int CMissingAddFamily::RunForFamily(ProjectData* project, const ImportOptions* options, bool edit, int position,
                                    CMissingAddFamily* editor) {
  editor->project_ = project;
  editor->options_ = options;
  editor->edit_ = edit;
  editor->position_ = position;
  const ReferenceFamily* family = project->reference_families.GetAt(position);
  editor->family_name_ = edit && family ? family->name : "Reference family " + std::to_string(position);
  editor->kept_ = false;
  editor->editing_person_ = false;
  editor->edited_ = 0;
  return editor->DoModal();
}

ReferenceFamily* CMissingAddFamily::Family() const { return project_->reference_families.GetAt(position_); }

void CMissingAddFamily::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_FAMILY_NAME, family_name_);
  dx.Text(res::IDC_FAMILY_PERSON_NAME, person_name_);
  if (!dx.saving())
    CheckRadioButton(res::IDC_FAMILY_MALE, res::IDC_FAMILY_FEMALE, sex_ != 0 ? res::IDC_FAMILY_MALE : res::IDC_FAMILY_FEMALE);
}

const ui::MessageMap& CMissingAddFamily::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_FAMILY_ADD, ui::Notify::Click, &CMissingAddFamily::OnAddPerson},
      {res::IDC_FAMILY_EDIT_PERSON, ui::Notify::Click, &CMissingAddFamily::OnEditPerson},
      {res::IDC_FAMILY_REMOVE, ui::Notify::Click, &CMissingAddFamily::OnRemovePerson},
      {res::IDC_FAMILY_IMPORT, ui::Notify::Click, &CMissingAddFamily::OnImport},
      {res::IDC_FAMILY_EDIT_DNA, ui::Notify::Click, &CMissingAddFamily::OnEditDna},
      {res::IDC_FAMILY_PERSONS, ui::Notify::DoubleClick, &CMissingAddFamily::OnEditDna},
      {res::IDC_FAMILY_PED_ADD, ui::Notify::Click, &CMissingAddFamily::OnAddPedigree},
      {res::IDC_FAMILY_PED_EDIT, ui::Notify::Click, &CMissingAddFamily::OnEditPedigree},
      {res::IDC_FAMILY_PEDIGREES, ui::Notify::DoubleClick, &CMissingAddFamily::OnEditPedigree},
      {res::IDC_FAMILY_PED_REMOVE, ui::Notify::Click, &CMissingAddFamily::OnRemovePedigree},
      {res::IDC_FAMILY_MALE, ui::Notify::Click, &CMissingAddFamily::OnMale},
      {res::IDC_FAMILY_FEMALE, ui::Notify::Click, &CMissingAddFamily::OnFemale},
      {res::IDC_FAMILY_CLOSE, ui::Notify::Click, &CMissingAddFamily::OnCloseButton}};
  return map;
}

bool CMissingAddFamily::OnInitDialog() {
  sex_ = 1;
  person_name_ = "Enter name...";
  Dialog::OnInitDialog();
  GetEdit(res::IDC_FAMILY_PERSON_NAME).SetPrompt(kPersonNamePrompt);
  SetWindowText(edit_ ? "DVI module - Edit reference family" : "DVI module - Add new reference family");
  ui::ListView persons = GetListView(res::IDC_FAMILY_PERSONS);
  persons.InsertColumn(0, "Name", ui::Align::Left, 85);
  persons.InsertColumn(1, "Gender", ui::Align::Left, 50);
  persons.InsertColumn(2, "DNA data", ui::Align::Left, kDnaColumnWidth);
  persons.SetExtendedStyle(true, true);
  ui::ListView pedigrees = GetListView(res::IDC_FAMILY_PEDIGREES);
  pedigrees.InsertColumn(0, "Name", ui::Align::Left, 125);
  pedigrees.InsertColumn(1, "Scale?", ui::Align::Left, 75);
  pedigrees.SetExtendedStyle(true, false);
  SetDnaColumnWidth();
  FillLists();
  return true;
}

void CMissingAddFamily::SetDnaColumnWidth() {
  if (const ReferenceFamily* family = Family())
    GetListView(res::IDC_FAMILY_PERSONS).SetColumnWidth(2, DnaColumnWidth(family->persons, kDnaColumnWidth));
}

void CMissingAddFamily::FillLists() {
  ui::ListView persons = GetListView(res::IDC_FAMILY_PERSONS);
  ui::ListView pedigrees = GetListView(res::IDC_FAMILY_PEDIGREES);
  persons.DeleteAllItems();
  pedigrees.DeleteAllItems();
  const ReferenceFamily* family = Family();
  if (family == nullptr) return;
  int row = 0;
  const std::vector<std::string> names = ShownNames(family->persons);
  for (const PersonRecord& person : family->persons) {
    persons.InsertItem(row, names[static_cast<std::size_t>(row)]);
    persons.SetItemText(row, 1, person.sex != 0 ? "Male" : "Female");
    persons.SetItemText(row, 2, DnaSummary(person, *project_));
    ++row;
  }
  row = 0;
  for (const std::string& name : ShownNames(family->pedigrees)) pedigrees.InsertItem(row++, name);
}

void CMissingAddFamily::OnAddPerson() {
  ReferenceFamily* family = Family();
  if (family == nullptr) return;
  UpdateData(true);
  // Ignoring letter case and the blanks around a name: the project file finds members by name that way.
  // A name is checked only when the user changes it.
  if (const std::string refusal =
          TypedNameRefusal(family->persons, person_name_, NameRule::kSame, editing_person_ ? edited_ + 1 : 0);
      !refusal.empty()) {
    MessageBox(refusal, "Error");
    return;
  }
  // A new member named like "Missing person" would read as the missing person in the template
  // editor. A rename to such a name is refused by the family's edit, which lets a member keep the
  // name it has.
  if (const std::string refusal = FixedEntryNameRefusal(person_name_); !editing_person_ && !refusal.empty()) {
    MessageBox(refusal, "Error");
    return;
  }
  // Through the family's edit: a sex change that would give a child two fathers or two mothers in
  // some pedigree is refused, in the words reading the saved project would use, and changes nothing.
  FamilyEdit edit(*family);
  if (editing_person_) {
    if (family->persons.GetAt(edited_ + 1) == nullptr) return;
    edit.RenameMember(edited_ + 1, person_name_);
    edit.SetMemberSex(edited_ + 1, sex_);
  } else {
    auto person = std::make_unique<PersonRecord>(person_name_);
    person->sex = sex_;
    // Typed against the database the DVI search reads, so DNA entry offers its systems.
    if (project_->GetActiveDatabase() != nullptr) person->database = project_->active_database;
    edit.AddMember(std::move(person));  // the extra persons keep who they are
  }
  if (const std::string refusal = edit.Apply(); !refusal.empty()) {
    MessageBox(refusal, "Error");
    return;
  }
  project_->SetModified();
  FillLists();
  person_name_ = "Enter name...";
  LeaveEditMode();
  UpdateData(false);
}

void CMissingAddFamily::OnEditPerson() {
  const ReferenceFamily* family = Family();
  const int row = GetListView(res::IDC_FAMILY_PERSONS).GetSelectionMark();
  const PersonRecord* person = family && row >= 0 ? family->persons.GetAt(row + 1) : nullptr;
  if (person == nullptr) {
    MessageBox("Select person to edit", "Error");
    return;
  }
  editing_person_ = true;
  edited_ = row;
  person_name_ = person->name;
  sex_ = person->sex != 0 ? 1 : 0;
  UpdateData(false);
  SetDlgItemText(res::IDC_FAMILY_ADD, "Change");
}

void CMissingAddFamily::OnRemovePerson() {
  ReferenceFamily* family = Family();
  const int row = GetListView(res::IDC_FAMILY_PERSONS).GetSelectionMark();
  if (family == nullptr || row < 0 || family->persons.GetAt(row + 1) == nullptr) {
    MessageBox("No persons selected", "Error");
    return;
  }
  RemoveFamilyMember(family->persons, family->pedigrees, row + 1);
  ForgetFamilyMember(project_->dvi_matches, position_, row + 1);
  project_->InvalidateResults();
  // A remembered position would now name another member: "Change" must never rename it.
  LeaveEditMode();
  person_name_ = "Enter name...";
  UpdateData(false);
  FillLists();
}

void CMissingAddFamily::OnImport() {
  ui::FileDialog dialog(true, {}, {}, 0, "Txt Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  if (dialog.DoModal() != ui::IDOK) return;
  DialogImportQuestions questions(options_);
  ImportDnaFile(dialog.GetPathName(), questions, 7 + position_, *project_);
  SetDnaColumnWidth();
  FillLists();
}

void CMissingAddFamily::OnEditDna() {
  ReferenceFamily* family = Family();
  const int row = GetListView(res::IDC_FAMILY_PERSONS).GetSelectionMark();
  if (!EditListedPersonDna(*this, family ? &family->persons : nullptr, row, *project_)) return;
  FillLists();
}

void CMissingAddFamily::OnAddPedigree() {
  ReferenceFamily* family = Family();
  if (family == nullptr) return;
  // Else the editor would take the new pedigree for the read-only reference pedigree.
  GiveReferencePedigree(family->pedigrees);
  family->pedigrees.Append(std::make_unique<PedigreeRecord>("Family tree"));
  CDVIAddTemplatePedDlg editor(this);
  editor.SetFamilyName(family->name);
  CDVIAddTemplatePedDlg::RunForPedigree(false, &family->persons, family->pedigrees.GetCount(), &family->pedigrees,
                                        &editor);
  project_->SetModified();
  FillLists();
}

void CMissingAddFamily::OnEditPedigree() {
  ReferenceFamily* family = Family();
  const int row = GetListView(res::IDC_FAMILY_PEDIGREES).GetSelectionMark();
  if (family == nullptr || row < 0 || family->pedigrees.GetAt(row + 1) == nullptr) return;
  CDVIAddTemplatePedDlg editor(this);
  editor.SetFamilyName(family->name);
  CDVIAddTemplatePedDlg::RunForPedigree(true, &family->persons, row + 1, &family->pedigrees, &editor);
  project_->SetModified();
  FillLists();
}

void CMissingAddFamily::OnRemovePedigree() {
  ReferenceFamily* family = Family();
  const int row = GetListView(res::IDC_FAMILY_PEDIGREES).GetSelectionMark();
  if (family == nullptr || row < 0 || family->pedigrees.GetAt(row + 1) == nullptr) return;
  if (row == 0) {
    MessageBox("Cannot remove Reference pedigree", "Notification");
    return;
  }
  // The reference pedigree gives up the links only this template held.
  FamilyEdit edit(*family);
  edit.RemovePedigree(row + 1);
  if (const std::string refusal = edit.Apply(); !refusal.empty()) {
    MessageBox(refusal, "Error");
    return;
  }
  ForgetFamilyPedigree(project_->dvi_matches, position_, row + 1);
  project_->InvalidateResults();
  FillLists();
}

void CMissingAddFamily::OnCloseButton() {
  kept_ = true;
  UpdateData(true);
  if (ReferenceFamily* family = Family()) family->name = family_name_;
  EndDialog(ui::IDOK);
}

void CMissingAddFamily::OnClose() { OnCloseButton(); }

void CMissingAddFamily::LeaveEditMode() {
  editing_person_ = false;
  edited_ = 0;
  SetDlgItemText(res::IDC_FAMILY_ADD, "Add");
}
