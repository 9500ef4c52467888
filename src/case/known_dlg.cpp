#include "case/known_dlg.h"

#include <string>
#include <vector>

#include "case/case_questions.h"
#include "core/project/case_edits.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "resources/case_templates.h"
#include "ui/services.h"

CKnownDlg::CKnownDlg(ProjectData* project, ui::Window* parent)
    : Dialog(res::KnownRelationsTemplate(), parent), project_(project) {}

const ui::MessageMap& CKnownDlg::Messages() const {
  static const ui::MessageMap map{{res::IDC_KNOWN_ADD, ui::Notify::Click, &CKnownDlg::OnAdd},
                                  {res::IDC_KNOWN_REMOVE, ui::Notify::Click, &CKnownDlg::OnRemove}};
  return map;
}

bool CKnownDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Known relations");
  SetDlgItemText(res::IDC_KNOWN_ADD_LABEL, "Add relation");
  ui::ListView list = GetListView(res::IDC_KNOWN_LIST);
  list.InsertColumn(0, "Parent", ui::Align::Left, 160);
  list.InsertColumn(1, "Child", ui::Align::Left, 160);
  list.SetExtendedStyle(true, true);
  Fill();
  return true;
}

void CKnownDlg::Fill() {
  ui::ComboBox parents = GetComboBox(res::IDC_KNOWN_PARENT);
  ui::ComboBox children = GetComboBox(res::IDC_KNOWN_CHILD);
  parents.ResetContent();
  children.ResetContent();
  parents.AddString("Select parent...");
  children.AddString("Select child...");
  const std::vector<std::string> names = ShownNames(project_->persons);
  for (const std::string& name : names) {
    parents.AddString(name);
    children.AddString(name);
  }
  auto name_at = [&names](int index) {  // 0-based
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : std::string();
  };
  parents.SetCurSel(0);
  children.SetCurSel(0);
  ui::ListView list = GetListView(res::IDC_KNOWN_LIST);
  list.DeleteAllItems();
  int row = 0;
  for (const RelationRecord& r : project_->known_relations) {
    list.InsertItem(row, name_at(r.parent));
    list.SetItemText(row, 1, name_at(r.child));
    ++row;
  }
}

void CKnownDlg::OnAdd() {
  const int a = GetComboBox(res::IDC_KNOWN_PARENT).GetCurSel();
  const int b = GetComboBox(res::IDC_KNOWN_CHILD).GetCurSel();
  if (a <= 0 || b <= 0) {
    MessageBox("Please select parent and/or child", "Error");
    return;
  }
  if (a == b) {
    MessageBox("Illegal relationship, child cannot be its own parent!", "Error");
    return;
  }
  for (const RelationRecord& r : project_->known_relations) {
    const char* refusal = nullptr;
    if (r.parent == a - 1 && r.child == b - 1) refusal = "Relationship already exists";
    if (r.parent == b - 1 && r.child == a - 1) refusal = "The parent is already a child of the child";
    if (refusal) {
      MessageBox(refusal, "Error");
      Fill();
      return;
    }
  }
  // The engine deletes the pedigrees that cannot hold the relation: ask before, naming them.
  const std::string question = KnownRelationQuestion(*project_, a, b);
  if (!question.empty() && MessageBox(question, "Confirm", ui::MB_YESNO) != ui::IDYES) {
    Fill();
    return;
  }
  if (AddKnownRelation(*project_, a, b) != 0) {
    MessageBox("Illegal relation", "Error");
    Fill();
    return;
  }
  Fill();
}

void CKnownDlg::OnRemove() {
  ui::ListView list = GetListView(res::IDC_KNOWN_LIST);
  const int row = list.GetNextSelected(-1);
  if (row < 0 || project_->known_relations.GetAt(row + 1) == nullptr) {
    MessageBox("No relations to remove", "Error");
    return;
  }
  // The link leaves every pedigree, which silently reshapes them: ask first, as removing a person does.
  const std::string question = KnownRelationRemovalQuestion(*project_, row + 1);
  if (!question.empty() && MessageBox(question, "Confirm", ui::MB_YESNO) != ui::IDYES) return;
  if (RemoveKnownRelation(*project_, row + 1) != 0) {
    MessageBox("An unexpected error occurred, could not remove known relations");
  } else {
    list.DeleteItem(row);
  }
  project_->InvalidateResults();
}
