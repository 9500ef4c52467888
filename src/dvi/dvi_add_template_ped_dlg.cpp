/*
 * Edits the parent/child relations of one pedigree of a reference family in place. RunForPedigree
 * stores the family's lists and the pedigree position on the editor object and runs it modally.
 * OnInitDialog sets up the list columns and the relationship presets, and FillLists rebuilds both
 * person combos and the relations list after every change. Adding goes through
 * AddTemplateRelation, a preset through ApplyRelationshipPreset, and removing through one
 * FamilyEdit that may also take the same relation out of the other pedigrees when the user agrees.
 * For a template, combo entry 0 is the prompt, entry 1 the missing person and entry e ≥ 2 position
 * e − 1.
 */
#include "dvi/dvi_add_template_ped_dlg.h"

#include "core/project/family_edit.h"
#include "core/project/fixed_person_entries.h"
#include "core/project/message_name.h"
#include "core/project/pedigree_record.h"
#include "core/project/reference_links.h"
#include "dvi/template_edits.h"
#include "resources/dvi_wizard_templates.h"
#include "ui/services.h"

CDVIAddTemplatePedDlg::CDVIAddTemplatePedDlg(ui::Window* parent) : Dialog(res::DviTemplatePedigreeTemplate(), parent) {}

// Works on the editor it is given rather than on a new one. In edit mode with an existing pedigree
// the box shows that pedigree's name; otherwise position 3 gives "Template pedigree 3". direct_ is
// reset, so the direct-match box starts unchecked on every run.
int CDVIAddTemplatePedDlg::RunForPedigree(bool edit, ItemList<PersonRecord>* persons, int position,
                                          ItemList<PedigreeRecord>* pedigrees, CDVIAddTemplatePedDlg* editor) {
  editor->edit_ = edit;
  editor->persons_ = persons;
  editor->position_ = position;
  editor->pedigrees_ = pedigrees;
  const PedigreeRecord* pedigree = pedigrees->GetAt(position);
  editor->name_ = edit && pedigree ? pedigree->name : "Template pedigree " + std::to_string(position);
  editor->direct_ = 0;
  return editor->DoModal();
}

// Looked up anew on each call, so it returns null once the position names no pedigree; every
// caller checks for that.
PedigreeRecord* CDVIAddTemplatePedDlg::Pedigree() const { return pedigrees_ ? pedigrees_->GetAt(position_) : nullptr; }

void CDVIAddTemplatePedDlg::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(res::IDC_TEMPLATE_NAME, name_);
  dx.Check(res::IDC_TEMPLATE_DIRECT, direct_);
}

const ui::MessageMap& CDVIAddTemplatePedDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_TEMPLATE_ADD, ui::Notify::Click, &CDVIAddTemplatePedDlg::OnAdd},
      {res::IDC_TEMPLATE_REMOVE, ui::Notify::Click, &CDVIAddTemplatePedDlg::OnRemove},
      {res::IDC_TEMPLATE_RELATIONS, ui::Notify::DoubleClick, &CDVIAddTemplatePedDlg::OnRelationDoubleClick},
      {res::IDC_TEMPLATE_RELATIONSHIP, ui::Notify::SelChange, &CDVIAddTemplatePedDlg::OnRelationshipChosen},
      {res::IDC_TEMPLATE_CLOSE, ui::Notify::Click, &CDVIAddTemplatePedDlg::OnCloseButton}};
  return map;
}

bool CDVIAddTemplatePedDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText(edit_ ? "Edit template pedigree" : "Add new template pedigree");
  ui::ListView list = GetListView(res::IDC_TEMPLATE_RELATIONS);
  list.InsertColumn(0, "Parent", ui::Align::Left, 101);
  list.InsertColumn(1, "Child", ui::Align::Left, 101);
  list.InsertColumn(2, "Direct match?", ui::Align::Left, 100);
  list.SetExtendedStyle(true, true);
  ui::ComboBox relationship = GetComboBox(res::IDC_TEMPLATE_RELATIONSHIP);
  for (const char* entry : {"Select relationship...", "Parent/child", "Child/parent", "Siblings", "Half-siblings"})
    relationship.AddString(entry);
  relationship.SetCurSel(0);
  // For the reference pedigree the preset list, the direct box and both person combos are
  // disabled. Add and Remove stay enabled, but their handlers return at once for it.
  if (IsReference()) {
    for (int id : {res::IDC_TEMPLATE_RELATIONSHIP, res::IDC_TEMPLATE_DIRECT, res::IDC_TEMPLATE_PARENT,
                   res::IDC_TEMPLATE_CHILD})
      EnableDlgItem(id, false);
  }
  FillLists();
  return true;
}

// Entry order is: prompt, "Missing person" (templates only), members, Extra Female 1..n, then
// Extra Male 1..n. With 2 members and 1 extra female, a template's entry 4 is Extra Female 1,
// which is position 3, so EntryOf and the entry-to-position rule stay inverse.
void CDVIAddTemplatePedDlg::FillLists() {
  ui::ComboBox parents = GetComboBox(res::IDC_TEMPLATE_PARENT);
  ui::ComboBox children = GetComboBox(res::IDC_TEMPLATE_CHILD);
  parents.ResetContent();
  children.ResetContent();
  parents.AddString("Select parent...");
  children.AddString("Select child...");
  const PedigreeRecord* pedigree = Pedigree();
  if (!IsReference()) {
    parents.AddString("Missing person");
    children.AddString("Missing person");
  }
  // A member named like an entry of these lists ("Missing person") shows apart from it.
  const std::vector<std::string> names = ShownMemberNames(*persons_);
  for (const std::string& name : names) {
    parents.AddString(name);
    children.AddString(name);
  }
  const int females = pedigree ? pedigree->extra_females : 0;
  const int males = pedigree ? pedigree->extra_males : 0;
  for (int k = 1; k <= females; ++k) {
    parents.AddString("Extra Female " + std::to_string(k));
    children.AddString("Extra Female " + std::to_string(k));
  }
  for (int k = 1; k <= males; ++k) {
    parents.AddString("Extra Male " + std::to_string(k));
    children.AddString("Extra Male " + std::to_string(k));
  }
  parents.SetCurSel(0);
  children.SetCurSel(0);

  ui::ListView list = GetListView(res::IDC_TEMPLATE_RELATIONS);
  list.DeleteAllItems();
  // Without a pedigree the combos are still filled, but the relations list stays empty.
  if (pedigree == nullptr) return;
  int row = 0;
  // A member as the choosers show it; the other places by their labels.
  auto name_of = [&](int position) {
    return position >= 1 && position <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(position - 1)]
                                                                        : FamilyPositionName(*persons_, *pedigree, position, IsReference());
  };
  for (const RelationRecord& r : pedigree->relations) {
    list.InsertItem(row, name_of(r.parent));
    list.SetItemText(row, 1, name_of(r.child));
    list.SetItemText(row, 2, r.direct != 0 ? "Yes" : "No");
    ++row;
  }
}

void CDVIAddTemplatePedDlg::OnAdd() {
  if (IsReference() || Pedigree() == nullptr) return;
  // Reads the direct-match checkbox into direct_ before it is passed on.
  UpdateData(true);
  const int parent_entry = GetComboBox(res::IDC_TEMPLATE_PARENT).GetCurSel();
  const int child_entry = GetComboBox(res::IDC_TEMPLATE_CHILD).GetCurSel();
  // Entry 0 is the prompt. The refill after the message also puts the other combo back on its
  // prompt.
  if (parent_entry <= 0 || child_entry <= 0) {
    MessageBox("Select parent and/or child", "Error");
    FillLists();
    return;
  }
  // Entry 1 is the missing person, entry e >= 2 position e - 1.
  const int parent = parent_entry == 1 ? kMissingPerson : parent_entry - 1;
  const int child = child_entry == 1 ? kMissingPerson : child_entry - 1;
  std::string refusal;
  const TemplateAddResult result = AddTemplateRelation(*persons_, *pedigrees_, position_, parent, child, direct_ != 0,
                                                       !without_reference_, &refusal, family_name_);
  if (result != TemplateAddResult::kAdded) MessageBox(TemplateAddMessage(result, refusal), "Error");
  FillLists();
}

// `row` is the 0-based list row and relations are 1-based, hence row + 1. The other pedigrees'
// removals are queued on the same edit and applied together by Apply.
void CDVIAddTemplatePedDlg::RemoveRow(int row) {
  PedigreeRecord* pedigree = Pedigree();
  const RelationRecord* relation = pedigree ? pedigree->relations.GetAt(row + 1) : nullptr;
  if (relation == nullptr) return;
  const int parent = relation->parent;
  const int child = relation->child;
  // One family edit: the reference pedigree keeps the link while some template still holds it.
  FamilyEdit edit(family_name_, *persons_, *pedigrees_, !without_reference_);
  edit.RemoveRelation(position_, row + 1);
  // The same relation in the other templates goes only where the user says so.
  int position = 0;
  // position counts the pedigrees 1-based alongside the loop. With a reference pedigree, position
  // 1 is skipped here because the FamilyEdit itself decides whether its link stays.
  for (PedigreeRecord& other : *pedigrees_) {
    ++position;
    if ((position == 1 && !without_reference_) || position == position_) continue;
    // Extra persons of one name are one person in every pedigree of the family.
    const int members = persons_->GetCount();
    int at = 1;
    for (const RelationRecord& r : other.relations) {
      if (SameFamilyPerson(members, *pedigree, parent, other, r.parent) &&
          SameFamilyPerson(members, *pedigree, child, other, r.child))
        break;
      ++at;
    }
    // at runs one past the count when no relation of this pedigree matched, so nothing is asked
    // for it.
    if (at > other.relations.GetCount()) continue;
    if (MessageBox("Relation also exists in pedigree: " + MessageName(other.name) +
                       "\nRemove relation in the indicated pedigree as well?",
                   "Notification", ui::MB_YESNO) == ui::IDYES)
      edit.RemoveRelation(position, at);
  }
  const std::string refusal = edit.Apply();
  if (!refusal.empty()) MessageBox(refusal, "Error");
  // Only clears the list; every caller refills it with FillLists afterwards.
  GetListView(res::IDC_TEMPLATE_RELATIONS).DeleteAllItems();
}

void CDVIAddTemplatePedDlg::OnRemove() {
  if (IsReference()) return;
  const PedigreeRecord* pedigree = Pedigree();
  // GetSelectionMark gives a negative row when nothing is selected, and that is refused together
  // with a row past the end.
  const int row = GetListView(res::IDC_TEMPLATE_RELATIONS).GetSelectionMark();
  if (pedigree == nullptr || row < 0 || pedigree->relations.GetAt(row + 1) == nullptr) {
    MessageBox("No relations to remove", "Error");
    return;
  }
  RemoveRow(row);
  FillLists();
}

// Takes the relation out and puts its ends back in the combos, so the user can change it and add
// it again. For the reference pedigree, only the "select a relation" message can appear.
void CDVIAddTemplatePedDlg::OnRelationDoubleClick() {
  const PedigreeRecord* pedigree = Pedigree();
  const int row = GetListView(res::IDC_TEMPLATE_RELATIONS).GetSelectionMark();
  const RelationRecord* relation = pedigree && row >= 0 ? pedigree->relations.GetAt(row + 1) : nullptr;
  if (relation == nullptr) {
    MessageBox("Please select a relation to edit", "Error");
    return;
  }
  if (IsReference()) return;  // read-only: nothing to take back into the editors
  // Copied first, because RemoveRow removes the record that `relation` points to.
  const int parent = relation->parent;
  const int child = relation->child;
  RemoveRow(row);
  FillLists();
  // Set after FillLists, which puts both combos back on their prompts.
  GetComboBox(res::IDC_TEMPLATE_PARENT).SetCurSel(EntryOf(parent));
  GetComboBox(res::IDC_TEMPLATE_CHILD).SetCurSel(EntryOf(child));
}

void CDVIAddTemplatePedDlg::OnRelationshipChosen() {
  // Preset entries 1..4 are Parent/child, Child/parent, Siblings and Half-siblings, in the order
  // OnInitDialog added them.
  const int preset = GetComboBox(res::IDC_TEMPLATE_RELATIONSHIP).GetCurSel();
  if (preset <= 0 || IsReference()) return;
  UpdateData(true);
  if (MessageBox("This action will blank all existing relationships in the pedigree (and reference pedigreee), "
                 "continue?",
                 "Notification", ui::MB_YESNO) != ui::IDYES)
    return;
  // Between the persons the combos show (on their prompts: member 1 and the missing person).
  auto position_of = [](int entry) { return entry <= 0 ? 0 : entry == 1 ? kMissingPerson : entry - 1; };
  const int first = position_of(GetComboBox(res::IDC_TEMPLATE_PARENT).GetCurSel());
  const int second = position_of(GetComboBox(res::IDC_TEMPLATE_CHILD).GetCurSel());
  std::string refusal;
  const std::string name = ApplyRelationshipPreset(*persons_, *pedigrees_, position_, preset, !without_reference_,
                                                   first, second, &refusal, family_name_);
  // A name the preset returns replaces the typed one, and UpdateData(false) shows it in the name
  // box.
  if (!name.empty()) name_ = name;
  if (!refusal.empty()) MessageBox(refusal, "Error");
  UpdateData(false);
  FillLists();
}

// Relations are already changed in place, so only the typed name remains to be stored. Close
// always ends with IDOK.
void CDVIAddTemplatePedDlg::OnCloseButton() {
  UpdateData(true);
  if (PedigreeRecord* pedigree = Pedigree()) pedigree->name = name_;
  EndDialog(ui::IDOK);
}
