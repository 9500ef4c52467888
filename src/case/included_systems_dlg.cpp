#include "case/included_systems_dlg.h"

#include <utility>
#include <vector>

#include "core/project/allele_system.h"
#include "core/project/message_name.h"
#include "resources/pedigree_templates.h"

CIncludedSystemsDlg::CIncludedSystemsDlg(ui::Window* parent, ItemList<AlleleSystem>* systems, Owner owner)
    : Dialog(res::IncludedSystemsTemplate(), parent), systems_(systems), owner_(std::move(owner)) {}

const ui::MessageMap& CIncludedSystemsDlg::Messages() const {
  static const ui::MessageMap map{{res::IDC_INCL_EXCLUDE, ui::Notify::Click, &CIncludedSystemsDlg::OnExclude},
                                  {res::IDC_INCL_INCLUDE, ui::Notify::Click, &CIncludedSystemsDlg::OnInclude},
                                  {res::IDC_INCL_CLOSE, ui::Notify::Click, &CIncludedSystemsDlg::OnCloseButton}};
  return map;
}

bool CIncludedSystemsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText("Included Systems");
  GetListView(res::IDC_INCL_INCLUDED).InsertColumn(0, res::kIncludedColumn, ui::Align::Left, 149);
  GetListView(res::IDC_INCL_EXCLUDED).InsertColumn(0, res::kExcludedColumn, ui::Align::Left, 149);
  return true;
}

void CIncludedSystemsDlg::FillLists() {
  if (!IsOpen()) return;
  ui::ListView included = GetListView(res::IDC_INCL_INCLUDED);
  ui::ListView excluded = GetListView(res::IDC_INCL_EXCLUDED);
  included.DeleteAllItems();
  excluded.DeleteAllItems();
  if (systems_ == nullptr) return;
  const std::vector<std::string> names = ShownNames(*systems_);
  std::size_t k = 0;
  for (const AlleleSystem& system : *systems_) {
    ui::ListView& list = system.included ? included : excluded;
    list.InsertItem(list.GetItemCount(), names[k++]);
  }
}

AlleleSystem* CIncludedSystemsDlg::NthWithFlag(int n, bool included) {
  for (AlleleSystem& system : *systems_) {
    if (system.included != included) continue;
    if (n-- == 0) return &system;
  }
  return nullptr;
}

void CIncludedSystemsDlg::Move(int list_id, bool from_included) {
  ui::ListView list = GetListView(list_id);
  // The rows name systems by their rank among the systems with the same flag; going from the
  // last selected row to the first keeps the earlier ranks valid while flags change.
  const std::vector<int> rows = list.GetSelectedRows();
  bool moved = false;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (AlleleSystem* system = NthWithFlag(*row, from_included)) {
      system->included = !from_included;
      moved = true;
    }
  if (moved && owner_.changed) owner_.changed();
}

void CIncludedSystemsDlg::OnExclude() {
  if (GetListView(res::IDC_INCL_INCLUDED).GetSelectionMark() != -1 && systems_ != nullptr)
    Move(res::IDC_INCL_INCLUDED, true);
  FillLists();
}

void CIncludedSystemsDlg::OnInclude() {
  if (GetListView(res::IDC_INCL_EXCLUDED).GetSelectionMark() == -1) {
    MessageBox("Please select system to include", "Error");
  } else if (systems_ != nullptr) {
    Move(res::IDC_INCL_EXCLUDED, false);
  }
  FillLists();
}

void CIncludedSystemsDlg::OnCloseButton() {
  if (owner_.recompute) owner_.recompute();
  // The window is taken away at once; the owner destroys it once this handler has
  // returned (a window is never destroyed from inside its own handler).
  ShowWindow(false);
  if (owner_.closed) owner_.closed();
}

void CIncludedSystemsDlg::OnCancel() { ShowWindow(false); }
void CIncludedSystemsDlg::OnClose() { ShowWindow(false); }
