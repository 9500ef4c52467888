#include "dvi/older_dvi_pedigree_pages.h"

#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "dvi/dvi_add_template_ped_dlg.h"
#include "resources/older_dvi_templates.h"

namespace {

constexpr int kEnded = 5;

// The person at `position` (1-based) as the choosers show it.
std::string PersonName(const ItemList<PersonRecord>& persons, int position) {
    if (position == -1) return "Missing person";
    if (persons.GetAt(position) == nullptr) return "-";
    return ShownMemberNames(persons)[static_cast<std::size_t>(position - 1)];
}

}  // namespace

// ---- Reference relation editor ----

CDVIAddRelations::CDVIAddRelations(ItemList<RelationRecord>* relations, ItemList<PersonRecord>* persons,
                                   ui::Window* parent)
    : ui::Dialog(res::OldDviRelationsTemplate(), parent), relations_(relations), persons_(persons) {}

bool CDVIAddRelations::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("Reference pedigree - Relations");
    ui::ListView list = GetListView(res::IDC_OLD_RELATIONS_LIST);
    list.InsertColumn(0, "Parent", ui::Align::Left, 151);
    list.InsertColumn(1, "Child", ui::Align::Left, 151);
    list.SetExtendedStyle(true, true);
    // The older reference pedigree has no extra persons: the button is shown but never offered.
    EnableDlgItem(res::IDC_OLD_RELATIONS_EXTRA, false);
    FillLists();
    return true;
}

void CDVIAddRelations::FillLists() {
    for (int id : {res::IDC_OLD_RELATIONS_PARENT, res::IDC_OLD_RELATIONS_CHILD}) {
        ui::ComboBox combo = GetComboBox(id);
        combo.ResetContent();
        combo.InsertString(-1, id == res::IDC_OLD_RELATIONS_PARENT ? "Select parent..." : "Select child...");
        for (const std::string& name : ShownMemberNames(*persons_)) combo.InsertString(-1, name);
        combo.SetCurSel(0);
    }
    ui::ListView list = GetListView(res::IDC_OLD_RELATIONS_LIST);
    list.DeleteAllItems();
    int row = 0;
    for (const RelationRecord& r : *relations_) {
        list.InsertItem(row, PersonName(*persons_, r.parent));
        list.SetItemText(row, 1, PersonName(*persons_, r.child));
        ++row;
    }
}

const ui::MessageMap& CDVIAddRelations::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_OLD_RELATIONS_ADD, ui::Notify::Click, &CDVIAddRelations::OnAdd},
        {res::IDC_OLD_RELATIONS_REMOVE, ui::Notify::Click, &CDVIAddRelations::OnRemove},
        {res::IDC_OLD_RELATIONS_CLOSE, ui::Notify::Click, &CDVIAddRelations::OnCloseButton},
    };
    return map;
}

void CDVIAddRelations::OnAdd() {
    const int parent = GetComboBox(res::IDC_OLD_RELATIONS_PARENT).GetCurSel();
    const int child = GetComboBox(res::IDC_OLD_RELATIONS_CHILD).GetCurSel();
    if (parent <= 0 || child <= 0) {
        MessageBox("Select parent and/or child", "Error");
    } else if (parent == child) {
        MessageBox("Illegal relationship, child cannot be its own parent!", "Error");
    } else {
        bool exists = false;
        for (const RelationRecord& r : *relations_) exists = exists || (r.parent == parent && r.child == child);
        if (exists) {
            MessageBox("Relationship already exists", "Error");
        } else {
            relations_->Append(std::make_unique<RelationRecord>(RelationRecord{parent, child, 0}));
        }
    }
    FillLists();
}

void CDVIAddRelations::OnRemove() {
    ui::ListView list = GetListView(res::IDC_OLD_RELATIONS_LIST);
    const int row = list.GetSelectionMark();
    if (row < 0 || row >= relations_->GetCount()) {
        MessageBox("No relations to remove", "Error");
        return;
    }
    list.DeleteItem(row);
    relations_->RemoveAt(row + 1);
}

void CDVIAddRelations::OnCloseButton() { EndDialog(kEnded); }
void CDVIAddRelations::OnCancel() { OnCloseButton(); }

// ---- Pedigrees page ----

// The template pedigree editor without a reference pedigree: the older wizard draws its reference
// in the relation editor, so every template is a hypothesis of its own and none gathers the others.
void RunOlderTemplateEditor(ui::Window* owner, bool edit, ItemList<PersonRecord>& persons, int position,
                            ItemList<PedigreeRecord>& templates) {
    CDVIAddTemplatePedDlg editor(owner);
    editor.SetWithoutReference(true);
    CDVIAddTemplatePedDlg::RunForPedigree(edit, &persons, position, &templates, &editor);
}

CDVIPedDlg::CDVIPedDlg() : ui::Dialog(res::OldDviPedigreesTemplate()), editor_(RunOlderTemplateEditor) {}

void CDVIPedDlg::RunPage(ProjectData& project, ui::Window* parent) {
    project_ = &project;
    wizard_result_ = 0;
    if (parent) SetParent(parent);
    DoModal();
}

bool CDVIPedDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetWindowText("DVI - Edit pedigrees");
    SetDlgItemText(res::IDC_OLD_PEDS_REFERENCE_LABEL, "Reference pedigree (Ped2)");
    SetDlgItemText(res::IDC_OLD_PEDS_TEMPLATE_LABEL, "Template pedigree (Ped1)");
    SetDlgItemText(res::IDC_OLD_PEDS_INFO_LABEL, "Information");
    for (int id : {res::IDC_OLD_PEDS_REFERENCE, res::IDC_OLD_PEDS_TEMPLATES}) {
        ui::ListView list = GetListView(id);
        list.InsertColumn(0, "Name", ui::Align::Left, 145);
        list.InsertColumn(1, "Number of relations", ui::Align::Center, 115);
        list.SetExtendedStyle(true, true);
    }
    FillLists();
    return true;
}

void CDVIPedDlg::FillLists() {
    ui::ListView reference = GetListView(res::IDC_OLD_PEDS_REFERENCE);
    reference.DeleteAllItems();
    const int count = project_->dvi_relations.GetCount();
    reference.InsertItem(0, count > 0 ? "Reference pedigree" : "Empty Pedigree");
    reference.SetItemText(0, 1, std::to_string(count));
    ui::ListView templates = GetListView(res::IDC_OLD_PEDS_TEMPLATES);
    templates.DeleteAllItems();
    int row = 0;
    const std::vector<std::string> names = ShownNames(project_->dvi_pedigrees);
    for (const PedigreeRecord& p : project_->dvi_pedigrees) {
        templates.InsertItem(row, names[static_cast<std::size_t>(row)]);
        templates.SetItemText(row, 1, std::to_string(p.relations.GetCount()));
        ++row;
    }
}

const ui::MessageMap& CDVIPedDlg::Messages() const {
    static const ui::MessageMap map{
        {res::IDC_OLD_PEDS_REFERENCE_EDIT, ui::Notify::Click, &CDVIPedDlg::OnReferenceEdit},
        {res::IDC_OLD_PEDS_EMPTY, ui::Notify::Click, &CDVIPedDlg::OnEmpty},
        {res::IDC_OLD_PEDS_ADD, ui::Notify::Click, &CDVIPedDlg::OnTemplateAdd},
        {res::IDC_OLD_PEDS_EDIT, ui::Notify::Click, &CDVIPedDlg::OnTemplateEdit},
        {res::IDC_OLD_PEDS_REMOVE, ui::Notify::Click, &CDVIPedDlg::OnTemplateRemove},
        {res::IDC_OLD_PEDS_NEXT, ui::Notify::Click, &CDVIPedDlg::OnNext},
        {res::IDC_OLD_PEDS_PREVIOUS, ui::Notify::Click, &CDVIPedDlg::OnPrevious},
        {res::IDC_OLD_PEDS_CLOSE, ui::Notify::Click, &CDVIPedDlg::OnCloseButton},
    };
    return map;
}

void CDVIPedDlg::OnReferenceEdit() {
    CDVIAddRelations editor(&project_->dvi_relations, &project_->dvi_reference_persons, this);
    editor.DoModal();
    project_->SetModified();
    FillLists();
}

void CDVIPedDlg::OnEmpty() {
    project_->dvi_relations.RemoveAll();
    project_->SetModified();
    FillLists();
}

void CDVIPedDlg::OnTemplateAdd() {
    project_->dvi_pedigrees.Append(std::make_unique<PedigreeRecord>("Dummy"));
    if (editor_)
        editor_(this, false, project_->dvi_reference_persons, project_->dvi_pedigrees.GetCount(), project_->dvi_pedigrees);
    project_->SetModified();
    FillLists();
}

void CDVIPedDlg::OnTemplateEdit() {
    const int row = GetListView(res::IDC_OLD_PEDS_TEMPLATES).GetSelectionMark();
    if (row < 0 || row >= project_->dvi_pedigrees.GetCount()) return;
    if (editor_) editor_(this, true, project_->dvi_reference_persons, row + 1, project_->dvi_pedigrees);
    project_->SetModified();
    FillLists();
}

void CDVIPedDlg::OnTemplateRemove() {
    ui::ListView list = GetListView(res::IDC_OLD_PEDS_TEMPLATES);
    const int row = list.GetSelectionMark();
    if (row < 0 || row >= project_->dvi_pedigrees.GetCount()) return;
    list.DeleteItem(row);
    project_->dvi_pedigrees.RemoveAt(row + 1);
    project_->SetModified();
    FillLists();
}

void CDVIPedDlg::OnNext() {
    wizard_result_ = 1;
    EndDialog(kEnded);
}

void CDVIPedDlg::OnPrevious() {
    wizard_result_ = -1;
    EndDialog(kEnded);
}

void CDVIPedDlg::OnCloseButton() { EndDialog(kEnded); }
void CDVIPedDlg::OnCancel() { OnCloseButton(); }
void CDVIPedDlg::OnClose() { OnCloseButton(); }
