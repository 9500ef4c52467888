#include "case/add_pedigree_dlg.h"

#include "core/engine/engine.h"
#include "core/project/message_name.h"
#include "core/project/person_name.h"
#include "core/project/project_data.h"
#include "resources/pedigree_templates.h"

namespace {

std::string ExtraName(int p, int named, int females) {
  const int k = p - named + 1;
  return k <= females ? "Extra Female " + std::to_string(k) : "Extra Male " + std::to_string(k - females);
}

}  // namespace

CAddPedigreeDlg::CAddPedigreeDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::AddPedigreeTemplate(), parent), project_(project) {}

const ui::MessageMap& CAddPedigreeDlg::Messages() const {
  static const ui::MessageMap map{
      {res::IDC_ADDPED_ADD, ui::Notify::Click, &CAddPedigreeDlg::OnAddRelation},
      {res::IDC_ADDPED_REMOVE, ui::Notify::Click, &CAddPedigreeDlg::OnRemoveRelation},
      {res::IDC_ADDPED_LIST, ui::Notify::DoubleClick, &CAddPedigreeDlg::OnEditRelation},
      {res::IDC_ADDPED_EXTRA, ui::Notify::Click, &CAddPedigreeDlg::OnExtraPersons},
      {res::IDC_ADDPED_CLOSE, ui::Notify::Click, &CAddPedigreeDlg::OnCloseButton}};
  return map;
}

PedigreeRecord* CAddPedigreeDlg::Record() const { return project_->pedigrees.GetAt(position_); }
int CAddPedigreeDlg::NamedCount() const { return project_->persons.GetCount(); }

std::string CAddPedigreeDlg::PersonName(int p) const {
  const int named = NamedCount();
  if (p < named) {
    // As the persons show in the choosers: told apart where alike.
    const std::vector<std::string> names = ShownNames(project_->persons);
    return p >= 0 && p < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(p)] : std::string();
  }
  const PedigreeRecord* record = Record();
  return ExtraName(p, named, record ? record->extra_females : 0);
}

int CAddPedigreeDlg::RunForPedigree(bool edit, int position) {
  edit_ = edit;
  snapshot_.clear();
  if (position < 0) {
    const int count = project_->pedigrees.GetCount();
    position_ = count;
    int n = count;
    // Propose the first free "Ped n" from the record count on.
    for (bool taken = true; taken;) {
      taken = false;
      for (const PedigreeRecord& record : project_->pedigrees)
        if (record.GetName() == "Ped " + std::to_string(n)) {
          taken = true;
          ++n;
          break;
        }
    }
    name_ = "Ped " + std::to_string(n);
  } else {
    position_ = position;
    const PedigreeRecord* record = Record();
    if (record == nullptr) return ui::IDCANCEL;
    for (const RelationRecord& r : record->relations) snapshot_.emplace_back(r.parent, r.child);
    name_ = record->GetName();
  }
  return DoModal();
}

bool CAddPedigreeDlg::RelationsChanged() const {
  const PedigreeRecord* record = Record();
  if (record == nullptr) return false;
  if (record->relations.GetCount() != static_cast<int>(snapshot_.size())) return true;
  size_t k = 0;
  for (const RelationRecord& r : record->relations) {
    if (snapshot_[k].first != r.parent || snapshot_[k].second != r.child) return true;
    ++k;
  }
  return false;
}

bool CAddPedigreeDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText(edit_ ? "Edit Pedigree" : "Add Pedigree");
  ui::ListView list = GetListView(res::IDC_ADDPED_LIST);
  list.InsertColumn(0, "Parent", ui::Align::Left, 120);
  list.InsertColumn(1, "Child", ui::Align::Left, 120);
  list.InsertColumn(2, "Is direct?", ui::Align::Left, 62);
  SetDlgItemText(res::IDC_ADDPED_RELATION_LABEL, "Add relation");
  FillRelations();
  SetDlgItemText(res::IDC_ADDPED_NAME_LABEL, "Pedigree name");
  list.SetExtendedStyle(true, true);
  SetDlgItemText(res::IDC_ADDPED_NAME, name_);
  return true;
}

void CAddPedigreeDlg::FillRelations() {
  const PedigreeRecord* record = Record();
  const int females = record ? record->extra_females : 0;
  const int males = record ? record->extra_males : 0;
  ui::ComboBox parents = GetComboBox(res::IDC_ADDPED_PARENT);
  ui::ComboBox children = GetComboBox(res::IDC_ADDPED_CHILD);
  parents.ResetContent();
  children.ResetContent();
  parents.AddString("Select parent...");
  children.AddString("Select child...");
  for (const std::string& name : ShownNames(project_->persons)) {
    parents.AddString(name);
    children.AddString(name);
  }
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
  CheckDlgButton(res::IDC_ADDPED_DIRECT, 0);
  ui::ListView list = GetListView(res::IDC_ADDPED_LIST);
  list.DeleteAllItems();
  int row = 0;
  auto add_row = [&](const RelationRecord& r) {
    list.InsertItem(row, PersonName(r.parent));
    list.SetItemText(row, 1, PersonName(r.child));
    list.SetItemText(row, 2, r.direct ? "Yes" : "No");
    ++row;
  };
  for (const RelationRecord& r : project_->known_relations) add_row(r);
  if (record)
    for (const RelationRecord& r : record->relations) add_row(r);
}

void CAddPedigreeDlg::OnAddRelation() {
  PedigreeRecord* record = Record();
  if (record == nullptr) return;
  const int a = GetComboBox(res::IDC_ADDPED_PARENT).GetCurSel();
  const int b = GetComboBox(res::IDC_ADDPED_CHILD).GetCurSel();
  const bool direct = IsDlgButtonChecked(res::IDC_ADDPED_DIRECT) != 0;
  if (a <= 0 || b <= 0) {
    MessageBox("Please select parent and/or child", "Error");
    return;
  }
  if (a == b) {
    MessageBox("Illegal relationship, child cannot be its own parent!", "Error");
    return;
  }
  const int parent = a - 1, child = b - 1;
  for (const RelationRecord& r : record->relations) {
    const char* refusal = nullptr;
    if (r.parent == parent && r.child == child) refusal = "Relationship already exists";
    else if (r.parent == child && r.child == parent) refusal = "The parent is already a child of the child";
    if (refusal) {
      MessageBox(refusal, "Error");
      FillRelations();
      return;
    }
  }
  for (const RelationRecord& r : project_->known_relations) {
    const char* refusal = nullptr;
    if (r.parent == parent && r.child == child) refusal = "Relationship already exists in known relations";
    else if (r.parent == child && r.child == parent)
      refusal = "The parent is already a child of the child in a known relation";
    else if (direct && (r.parent == parent || r.child == parent || r.parent == child || r.child == child))
      refusal = "Samples with direct matches cannot currently have any other defined relations";
    if (refusal) {
      MessageBox(refusal, "Error");
      FillRelations();
      return;
    }
  }
  if (direct) {
    if (a > NamedCount() || b > NamedCount()) {
      MessageBox("Direct/Identity matches can only exist between named (defined) persons", "Error");
      FillRelations();
      return;
    }
    // An identity link stays out of the engine: Calculate corrects the likelihoods for it.
    record->relations.Append(new RelationRecord{parent, child, 1});
    CheckDlgButton(res::IDC_ADDPED_DIRECT, 0);
  } else {
    int code = 1;
    engine_add_pedigree_relation(project_->GetEngine(0), record->index, parent, child, &code);
    if (code == 0) record->relations.Append(new RelationRecord{parent, child, 0});
    else MessageBox("Illegal relation", "Error");
  }
  FillRelations();
}

void CAddPedigreeDlg::OnRemoveRelation() {
  PedigreeRecord* record = Record();
  ui::ListView list = GetListView(res::IDC_ADDPED_LIST);
  const int row = list.GetNextSelected(-1);
  if (row < 0 || record == nullptr) {
    MessageBox("No relations to remove", "Error");
    return;
  }
  const int known = project_->known_relations.GetCount();
  if (row < known) {
    MessageBox("Cannot remove fixed relation\nRelation must be removed in the Known relations window", "Error");
    return;
  }
  const int k = row - known + 1;
  const RelationRecord* relation = record->relations.GetAt(k);
  if (relation == nullptr) return;
  if (!relation->direct) {
    int code = 1;
    engine_remove_pedigree_relation(project_->GetEngine(0), record->index, relation->parent, relation->child, &code);
    if (code != 0) {
      MessageBox("Error");
      return;
    }
  }
  list.DeleteItem(row);
  record->relations.RemoveAt(k);
}

void CAddPedigreeDlg::OnEditRelation() {
  PedigreeRecord* record = Record();
  ui::ListView list = GetListView(res::IDC_ADDPED_LIST);
  const int row = list.GetNextSelected(-1);
  if (row < 0 || record == nullptr) {
    MessageBox("Please select a relation to edit", "Error");
    return;
  }
  if (row < project_->known_relations.GetCount()) {
    MessageBox("Cannot edit fixed relation\nRelation must be edited in the Known relations window", "Error");
    return;
  }
  const RelationRecord* relation = record->relations.GetAt(row - project_->known_relations.GetCount() + 1);
  if (relation == nullptr) return;
  const int parent = relation->parent, child = relation->child;
  const bool direct = relation->direct != 0;
  const int before = record->relations.GetCount();
  OnRemoveRelation();
  if (record->relations.GetCount() == before) return;  // the engine refused; the message was shown
  if (direct) CheckDlgButton(res::IDC_ADDPED_DIRECT, 1);
  GetComboBox(res::IDC_ADDPED_PARENT).SetCurSel(parent + 1);
  GetComboBox(res::IDC_ADDPED_CHILD).SetCurSel(child + 1);
}

bool CAddPedigreeDlg::NameTakenByOther(const std::string& name) const {
  // A name is checked only when the user changes it: a case holding two spellings of one pedigree's
  // name (older versions allowed it) lets the user edit either pedigree.
  const PedigreeRecord* edited = project_->pedigrees.GetAt(position_);
  if (edited != nullptr && KeepsName(edited->name, name)) return false;
  const std::string key = PersonNameKey(name);
  int position = 1;
  for (const PedigreeRecord& record : project_->pedigrees) {
    if (position != position_ && HasPersonNameKey(record.name, key)) return true;
    ++position;
  }
  return false;
}

void CAddPedigreeDlg::OnCloseButton() {
  const std::string name = TrimmedName(GetDlgItemText(res::IDC_ADDPED_NAME));
  if (name.empty()) {
    MessageBox("Pedigree must have a name", "Error");
    return;
  }
  if (NameTakenByOther(name)) {
    MessageBox("Pedigree name already exists for another pedigree", "Error");
    return;
  }
  // A name left as it was keeps its bytes, blanks around it included.
  if (PedigreeRecord* record = Record(); record != nullptr && !KeepsName(record->name, name)) record->name = name;
  EndDialog(ui::IDOK);
}

void CAddPedigreeDlg::OnClose() {
  std::string name = TrimmedName(GetDlgItemText(res::IDC_ADDPED_NAME));
  if (name.empty()) {
    for (int k = 1;; ++k) {
      name = "Unnamed pedigree " + std::to_string(k);
      if (!NameTakenByOther(name)) break;
    }
  }
  if (PedigreeRecord* record = Record()) record->name = name;
  EndDialog(ui::IDCANCEL);
}

void CAddPedigreeDlg::OnExtraPersons() {
  PedigreeRecord* record = Record();
  if (record == nullptr) return;
  record->name = GetDlgItemText(res::IDC_ADDPED_NAME);
  CAddExtraPersonsDlg extra(project_, record, this);
  extra.DoModal();
  FillRelations();
}

CAddExtraPersonsDlg::CAddExtraPersonsDlg(ProjectData* project, PedigreeRecord* record, ui::Window* parent)
    : Dialog(res::ExtraPersonsTemplate(), parent), project_(project), record_(record) {}

const ui::MessageMap& CAddExtraPersonsDlg::Messages() const {
  static const ui::MessageMap map{{res::IDC_EXTRA_ADD_MALE, ui::Notify::Click, &CAddExtraPersonsDlg::OnAddMale},
                                  {res::IDC_EXTRA_ADD_FEMALE, ui::Notify::Click, &CAddExtraPersonsDlg::OnAddFemale},
                                  {res::IDC_EXTRA_REMOVE, ui::Notify::Click, &CAddExtraPersonsDlg::OnRemove}};
  return map;
}

bool CAddExtraPersonsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Extra persons");
  GetListView(res::IDC_EXTRA_LIST).InsertColumn(0, "Extra persons", ui::Align::Left, 200);
  FillList();
  return true;
}

void CAddExtraPersonsDlg::FillList() {
  ui::ListView list = GetListView(res::IDC_EXTRA_LIST);
  list.DeleteAllItems();
  int row = 0;
  for (int k = 1; k <= record_->extra_females; ++k) list.InsertItem(row++, "Extra Female " + std::to_string(k));
  for (int k = 1; k <= record_->extra_males; ++k) list.InsertItem(row++, "Extra Male " + std::to_string(k));
}

void CAddExtraPersonsDlg::OnAddMale() {
  record_->SetExtraMaleCount(record_->extra_males + 1);
  if (Pedigree* pedigree = pedigree_set_at(&project_->GetEngine(0)->pedigrees, record_->index))
    pedigree_add_extra_person(pedigree, 1);
  else
    MessageBox("Error adding extra male?");
  FillList();
}

void CAddExtraPersonsDlg::OnAddFemale() {
  record_->AddExtraFemale(project_->persons.GetCount());
  if (Pedigree* pedigree = pedigree_set_at(&project_->GetEngine(0)->pedigrees, record_->index))
    pedigree_add_extra_person(pedigree, 0);
  else
    MessageBox("Error");
  FillList();
}

void CAddExtraPersonsDlg::OnRemove() {
  ui::ListView list = GetListView(res::IDC_EXTRA_LIST);
  const int row = list.GetNextSelected(-1);
  if (row < 0) return;
  const int named = project_->persons.GetCount();
  const int p = named + row;
  Pedigree* pedigree = pedigree_set_at(&project_->GetEngine(0)->pedigrees, record_->index);
  if (pedigree == nullptr || p >= pedigree->total || p < pedigree->named) {
    MessageBox("Could not remove extra person", "Error");
    return;
  }
  pedigree_remove_person(pedigree, p);
  record_->RemoveExtraPerson(row, named);
  list.DeleteItem(row);
}
