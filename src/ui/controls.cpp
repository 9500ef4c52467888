/*
 * Each handle method edits the ControlModel it points to and then calls Touch with the aspect that
 * changed, so an attached peer can mirror just that part. Touch does nothing while no peer is set,
 * so the models also work with no widget behind them. Index-based edits keep the dependent indices
 * consistent: a drop-down list's selection, a list view's selection mark, selected column and top
 * row all shift or clear as entries come and go. Out-of-range indices are clamped, appended or
 * refused rather than used.
 */
#include "ui/controls.h"

#include <algorithm>

namespace ui {

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static: return "static text";
    case ControlKind::GroupBox: return "group box";
    case ControlKind::Button: return "button";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::RadioButton: return "radio button";
    case ControlKind::Edit: return "edit";
    case ControlKind::ComboBox: return "drop-down list";
    case ControlKind::ListView: return "list view";
    case ControlKind::ProgressBar: return "progress bar";
    case ControlKind::Link: return "link";
    case ControlKind::Icon: return "icon";
  }
  return "control";
}

// SetWindowText and SetFocus tell the owning dialog; they are defined with it (dialog.cpp).

std::string Control::GetWindowText() const {
  // A drop-down list has no text of its own here: its text is the selected entry, or empty when
  // nothing is selected.
  if (m_->kind == ControlKind::ComboBox) {
    if (m_->selection < 0 || m_->selection >= static_cast<int>(m_->items.size())) return {};
    return m_->items[m_->selection];
  }
  return m_->text;
}

void Control::EnableWindow(bool enable) {
  // An unchanged state returns before Touch, so the peer is not told of a change that did not
  // happen.
  if (m_->enabled == enable) return;
  m_->enabled = enable;
  m_->Touch(Aspect::Enabled);
}

void Control::ShowWindow(bool show) {
  if (m_->visible == show) return;
  m_->visible = show;
  m_->Touch(Aspect::Visible);
}

void Edit::SetReadOnly(bool read_only) {
  if (read_only) m_->styles |= style::kReadOnly; else m_->styles &= ~style::kReadOnly;
  m_->Touch(Aspect::Style);
}

void CheckBox::SetCheck(int state) {
  // Any nonzero state is stored as 1, so the model only ever holds 0 or 1.
  m_->check = state ? 1 : 0;
  m_->Touch(Aspect::Check);
}

// ---- drop-down list

int ComboBox::AddString(const std::string& text) {
  if (m_->styles & style::kSort) {
    // upper_bound assumes the entries are already sorted and places the new one after any equal
    // entries; with {"a","c"}, adding "b" gives index 1.
    auto at = std::upper_bound(m_->items.begin(), m_->items.end(), text);
    int index = static_cast<int>(at - m_->items.begin());
    return InsertString(index, text);
  }
  return InsertString(-1, text);
}

int ComboBox::InsertString(int index, const std::string& text) {
  int count = GetCount();
  // A negative or too-large index appends at the end, which is how AddString's -1 appends.
  if (index < 0 || index > count) index = count;
  m_->items.insert(m_->items.begin() + index, text);
  // The selection follows its entry: with selection 2, inserting at 1 moves it to 3.
  if (m_->selection >= index) ++m_->selection;
  m_->Touch(Aspect::Items);
  return index;
}

int ComboBox::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  m_->items.erase(m_->items.begin() + index);
  // Deleting the selected entry leaves no selection rather than selecting a neighbour.
  if (m_->selection == index) m_->selection = -1;
  else if (m_->selection > index) --m_->selection;
  m_->Touch(Aspect::Items);
  return GetCount();
}

void ComboBox::ResetContent() {
  m_->items.clear();
  m_->selection = -1;
  m_->Touch(Aspect::Items);
}

int ComboBox::SetCurSel(int index) {
  // An out-of-range index clears the selection, and Touch is still sent.
  m_->selection = (index >= 0 && index < GetCount()) ? index : -1;
  m_->Touch(Aspect::Selection);
  return m_->selection;
}

std::string ComboBox::GetLBText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return m_->items[index];
}

int ComboBox::FindStringExact(const std::string& text, int start_after) const {
  // The search begins just after start_after, so the default -1 starts at entry 0. The comparison
  // is exact and case-sensitive.
  for (int i = start_after + 1; i < GetCount(); ++i) {
    if (m_->items[i] == text) return i;
  }
  return -1;
}

// ---- list view

void SettleSelectionMark(ControlModel& list) {
  const std::vector<ListRow>& rows = list.rows;
  const int count = static_cast<int>(rows.size());
  // The range check lets the old mark be -1 or past the end, as it is after rows are deleted.
  auto selected = [&](int row) { return row >= 0 && row < count && rows[row].selected; };
  for (int i = 0; i < count; ++i) {
    // A focused, selected row wins even when the old mark names another row that is still
    // selected.
    if (rows[i].focused && rows[i].selected) {
      list.selection_mark = i;
      return;
    }
  }
  if (selected(list.selection_mark)) return;
  list.selection_mark = -1;
  for (int i = 0; i < count; ++i) {
    if (rows[i].selected) {
      list.selection_mark = i;
      return;
    }
  }
}

int ListView::InsertColumn(int position, const std::string& title, Align align, int width) {
  int count = GetColumnCount();
  if (position < 0 || position > count) position = count;
  m_->columns.insert(m_->columns.begin() + position, ListColumn{title, width, align});
  for (ListRow& row : m_->rows) {
    // Rows shorter than the new position keep their length, since missing cells read as empty in
    // GetItemText.
    if (static_cast<int>(row.cells.size()) > position) {
      row.cells.insert(row.cells.begin() + position, std::string());
    }
  }
  m_->Touch(Aspect::Columns);
  return position;
}

bool ListView::DeleteColumn(int position) {
  if (position < 0 || position >= GetColumnCount()) return false;
  m_->columns.erase(m_->columns.begin() + position);
  for (ListRow& row : m_->rows) {
    if (static_cast<int>(row.cells.size()) > position) row.cells.erase(row.cells.begin() + position);
  }
  // The selected column follows its column, and it is cleared if it was the one deleted.
  if (m_->selected_column == position) m_->selected_column = -1;
  else if (m_->selected_column > position) --m_->selected_column;
  m_->Touch(Aspect::Columns);
  return true;
}

std::string ListView::GetColumnTitle(int position) const {
  if (position < 0 || position >= GetColumnCount()) return {};
  return m_->columns[position].title;
}

void ListView::SetColumnWidth(int position, int width) {
  if (position < 0 || position >= GetColumnCount()) return;
  m_->columns[position].width = width;
  m_->Touch(Aspect::Columns);
}

int ListView::GetColumnWidth(int position) const {
  if (position < 0 || position >= GetColumnCount()) return 0;
  return m_->columns[position].width;
}

int ListView::InsertItem(int row, const std::string& text) {
  int count = GetItemCount();
  if (row < 0 || row > count) row = count;
  ListRow r;
  r.cells.push_back(text);
  m_->rows.insert(m_->rows.begin() + row, std::move(r));
  // The new row is neither selected nor focused, so only the mark's index needs shifting when the
  // row lands at or above it.
  if (m_->selection_mark >= row) ++m_->selection_mark;
  m_->Touch(Aspect::RowInserted, row);
  return row;
}

bool ListView::SetItemText(int row, int column, const std::string& text) {
  if (row < 0 || row >= GetItemCount() || column < 0) return false;
  // Column 0 may be set even with no columns defined; the cells grow with empty strings up to the
  // column written.
  if (column >= GetColumnCount() && column > 0) return false;
  std::vector<std::string>& cells = m_->rows[row].cells;
  if (static_cast<int>(cells.size()) <= column) cells.resize(column + 1);
  cells[column] = text;
  m_->Touch(Aspect::Cell, row);
  return true;
}

std::string ListView::GetItemText(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0) return {};
  const std::vector<std::string>& cells = m_->rows[row].cells;
  return column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

bool ListView::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  m_->rows.erase(m_->rows.begin() + row);
  if (m_->selection_mark == row) {
    m_->selection_mark = -1;
    // The mark is cleared first so the settling rule cannot keep the deleted index.
    SettleSelectionMark(*m_);  // the mark passes to another selected row, if any
  } else if (m_->selection_mark > row) {
    --m_->selection_mark;
  }
  // Keeps the top row inside the list. With 3 rows and top row 2, deleting a row leaves 2 rows and
  // a top row of 1; an empty list gives 0.
  if (m_->top_index >= GetItemCount()) m_->top_index = std::max(0, GetItemCount() - 1);
  m_->Touch(Aspect::RowDeleted, row);
  return true;
}

void ListView::DeleteAllItems() {
  m_->rows.clear();
  m_->selection_mark = -1;
  m_->top_index = 0;
  m_->Touch(Aspect::Rows);
}

void ListView::SetItemState(int row, bool selected, bool focused) {
  if (row < 0 || row >= GetItemCount()) return;
  // Other rows are deselected only when this row becomes selected in a single-selection list.
  // Unselecting a row leaves the others as they are.
  if (selected && (m_->styles & style::kSingleSel)) {
    for (ListRow& r : m_->rows) r.selected = false;
  }
  if (focused) {
    for (ListRow& r : m_->rows) r.focused = false;
  }
  // Both flags are always overwritten, so a call with focused false also takes the focus away from
  // this row.
  m_->rows[row].selected = selected;
  m_->rows[row].focused = focused;
  SettleSelectionMark(*m_);
  m_->Touch(Aspect::RowState, row);
}

bool ListView::IsSelected(int row) const {
  return row >= 0 && row < GetItemCount() && m_->rows[row].selected;
}

int ListView::GetSelectedCount() const {
  return static_cast<int>(std::count_if(m_->rows.begin(), m_->rows.end(),
                                        [](const ListRow& r) { return r.selected; }));
}

int ListView::GetNextSelected(int after) const {
  for (int i = std::max(0, after + 1); i < GetItemCount(); ++i) {
    if (m_->rows[i].selected) return i;
  }
  return -1;
}

std::vector<int> ListView::GetSelectedRows() const {
  std::vector<int> out;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_->rows[i].selected) out.push_back(i);
  }
  return out;
}

int ListView::GetFocusedRow() const {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_->rows[i].focused) return i;
  }
  return -1;
}

void ListView::SetSelectionMark(int row) {
  // Only the range is checked, and no Touch is sent, so the peer hears nothing of the new mark.
  m_->selection_mark = row >= 0 && row < GetItemCount() ? row : -1;
}

void ListView::EnsureVisible(int row) {
  if (row < 0 || row >= GetItemCount()) return;
  // Only a row above the top moves the top row; a row below it is left to the peer, which gets
  // EnsureVisible with the row.
  if (row < m_->top_index) m_->top_index = row;
  m_->Touch(Aspect::EnsureVisible, row);
}

void ListView::SetSelectedColumn(int column) {
  m_->selected_column = column;
  m_->Touch(Aspect::Style);
}

void ListView::SetExtendedStyle(bool full_row_select, bool grid_lines) {
  m_->full_row_select = full_row_select;
  m_->grid_lines = grid_lines;
  m_->Touch(Aspect::Style);
}

// ---- progress bar

void ProgressBar::SetRange(int lower, int upper) {
  m_->lower = lower;
  // An upper bound below the lower one is raised to it, and the position is pulled into the new
  // range.
  m_->upper = std::max(lower, upper);
  m_->pos = std::clamp(m_->pos, m_->lower, m_->upper);
  m_->Touch(Aspect::Progress);
}

void ProgressBar::SetStep(int step) {
  // No Touch is sent, since the step changes nothing on screen until StepIt runs.
  m_->step = step;
}

int ProgressBar::StepIt() {
  int old = m_->pos;
  m_->pos += m_->step;
  // Past the upper bound the bar starts over, as a progress control does.
  if (m_->pos > m_->upper) m_->pos = m_->lower + (m_->pos - m_->upper) % std::max(1, m_->upper - m_->lower);
  // A negative step stops at the lower bound instead of wrapping.
  if (m_->pos < m_->lower) m_->pos = m_->lower;
  m_->Touch(Aspect::Progress);
  return old;
}

int ProgressBar::SetPos(int pos) {
  int old = m_->pos;
  m_->pos = std::clamp(pos, m_->lower, m_->upper);
  m_->Touch(Aspect::Progress);
  return old;
}

void ProgressBar::SetBarColor(unsigned char red, unsigned char green, unsigned char blue) {
  // Packs the colour as 0x00RRGGBB: red 255, green 0, blue 0 gives 0xFF0000. The top byte is
  // always zero, so the result never equals the all-ones theme value.
  m_->bar_color = (unsigned(red) << 16) | (unsigned(green) << 8) | unsigned(blue);
  m_->Touch(Aspect::Style);
}

// ---- link

void Link::SetTarget(const std::string& url) {
  m_->target = url;
  m_->Touch(Aspect::Target);
}

void Link::SetTooltip(const std::string& tip) {
  m_->tooltip = tip;
  // The tooltip reports the Target aspect too, so a peer refreshes both the target and the tooltip
  // on either change.
  m_->Touch(Aspect::Target);
}

}  // namespace ui
