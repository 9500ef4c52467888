#pragma once
// Control models and typed handles. The model is the truth about a control: backends mirror
// it in a widget (through ControlPeer) and feed user input back through the owning dialog's
// user_* functions. Handles are cheap views a dialog takes for one use; do not keep them
// between runs of a dialog, since the models exist only while its window does.
// Programmatic changes send no notification, except that setting an edit's text sends Change.

#include <string>
#include <vector>

#include "ui/templates.h"

namespace ui {

class Dialog;

enum class Align { Left, Center, Right };

// What changed in a model, so a peer can mirror just that.
enum class Aspect {
  Text, Enabled, Visible, Check, Items, Selection, Columns, Rows, RowInserted, RowDeleted,
  Cell, RowState, EnsureVisible, Progress, Style, Target, Focus,
};

// A backend's widget for one control.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void Changed(Aspect what, int index) = 0;  // index: a row, column or -1
};

struct ListColumn {
  std::string title;
  int width = 0;
  Align align = Align::Left;
};

struct ListRow {
  std::vector<std::string> cells;  // as many as there are columns, or fewer
  bool selected = false;
  bool focused = false;
};

// The state of one control; one struct for every kind, with the fields each kind uses.
struct ControlModel {
  ControlKind kind = ControlKind::Static;
  int id = -1;
  unsigned styles = 0;
  Rect rect;
  Dialog* owner = nullptr;
  ControlPeer* peer = nullptr;

  std::string text;        // caption, edit text, link label
  // Edit: a prompt standing in the field until the user types ("Enter name..."). While the field
  // holds exactly its prompt, getting the focus selects the whole text, so that typing replaces it.
  std::string prompt;
  bool text_selected = false;  // Edit: the whole text is selected (typing replaces it)
  bool enabled = true;
  bool visible = true;
  int check = 0;           // check box, radio button: 0 or 1
  std::vector<std::string> items;   // drop-down list entries
  int selection = -1;               // drop-down list selection, -1 none
  std::vector<ListColumn> columns;  // list view
  std::vector<ListRow> rows;
  int selection_mark = -1;          // list view: -1 or a selected row (see SettleSelectionMark)
  int top_index = 0;
  int selected_column = -1;
  bool full_row_select = false;
  bool grid_lines = false;
  int lower = 0, upper = 100, pos = 0, step = 10;  // progress bar
  unsigned bar_color = 0xFFFFFFFFu;                // 0x00RRGGBB, all ones: the theme's
  std::string target;      // link target
  std::string tooltip;

  void Touch(Aspect what, int index = -1) {
    if (peer) peer->Changed(what, index);
  }
};

const char* KindName(ControlKind kind);

// A list view's selection mark after its rows' selection or focus changed, by the user (a click,
// a Ctrl+click, a click on the empty area below the rows) or by the program: the focused row when
// it is selected, else the old mark if that row is still selected, else the first selected row,
// else -1. Commands act on the row with the mark, so it must never name a row the user does not
// see selected. Both backends and the list's own edits settle the mark through this one rule.
void SettleSelectionMark(ControlModel& list);

// A handle: what every control offers.
class Control {
 public:
  explicit Control(ControlModel* model) : m_(model) {}
  int GetDlgCtrlID() const { return m_->id; }
  void SetWindowText(const std::string& text);   // an edit also sends Change
  std::string GetWindowText() const;             // a drop-down list: its selected entry
  void EnableWindow(bool enable = true);
  bool IsWindowEnabled() const { return m_->enabled; }
  void ShowWindow(bool show);
  bool IsWindowVisible() const { return m_->visible; }
  void SetFocus();
  ControlModel& model() const { return *m_; }

 protected:
  ControlModel* m_;
};

class Static : public Control { using Control::Control; };
class GroupBox : public Control { using Control::Control; };
class Button : public Control { using Control::Control; };
class Icon : public Control { using Control::Control; };

class Edit : public Control {
 public:
  using Control::Control;
  void SetReadOnly(bool read_only);
  // The field's prompt text (see ControlModel::prompt); empty: none.
  void SetPrompt(const std::string& prompt) { m_->prompt = prompt; }
  bool IsTextSelected() const { return m_->text_selected; }
};

class CheckBox : public Control {
 public:
  using Control::Control;
  void SetCheck(int state);  // 0 or 1
  int GetCheck() const { return m_->check; }
};

class RadioButton : public CheckBox { using CheckBox::CheckBox; };

class ComboBox : public Control {
 public:
  using Control::Control;
  int AddString(const std::string& text);               // sorted lists insert in order
  int InsertString(int index, const std::string& text); // -1 appends
  int DeleteString(int index);                          // the remaining count, -1 bad index
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_->items.size()); }
  int GetCurSel() const { return m_->selection; }
  int SetCurSel(int index);  // out of range: no selection and -1
  std::string GetLBText(int index) const;
  int FindStringExact(const std::string& text, int start_after = -1) const;
};

class ListView : public Control {
 public:
  using Control::Control;
  int InsertColumn(int position, const std::string& title, Align align = Align::Left,
                   int width = 80);  // the position used
  bool DeleteColumn(int position);
  int GetColumnCount() const { return static_cast<int>(m_->columns.size()); }
  std::string GetColumnTitle(int position) const;
  void SetColumnWidth(int position, int width);
  int GetColumnWidth(int position) const;
  int InsertItem(int row, const std::string& text);  // the row used; past the end appends
  bool SetItemText(int row, int column, const std::string& text);
  std::string GetItemText(int row, int column) const;
  bool DeleteItem(int row);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_->rows.size()); }
  // Selection: several rows unless the list is single-selection.
  void SetItemState(int row, bool selected, bool focused);
  bool IsSelected(int row) const;
  int GetSelectedCount() const;
  int GetNextSelected(int after = -1) const;  // -1 when none follows
  std::vector<int> GetSelectedRows() const;
  int GetFocusedRow() const;
  // -1 when no row is selected; a single-row command acts on this row.
  int GetSelectionMark() const { return m_->selection_mark; }
  // The program's own choice among the selected rows (after SetItemState selected it); a row
  // out of range gives -1.
  void SetSelectionMark(int row);
  void EnsureVisible(int row);
  int GetTopIndex() const { return m_->top_index; }
  int GetSelectedColumn() const { return m_->selected_column; }
  void SetSelectedColumn(int column);
  void SetExtendedStyle(bool full_row_select, bool grid_lines);
};

class ProgressBar : public Control {
 public:
  using Control::Control;
  void SetRange(int lower, int upper);
  void SetStep(int step);
  int StepIt();  // advances by the step, starting over past the upper bound; the old position
  int SetPos(int pos);
  int GetPos() const { return m_->pos; }
  int GetLower() const { return m_->lower; }
  int GetUpper() const { return m_->upper; }
  void SetBarColor(unsigned char red, unsigned char green, unsigned char blue);
};

class Link : public Control {
 public:
  using Control::Control;
  void SetTarget(const std::string& url);
  std::string GetTarget() const { return m_->target; }
  void SetTooltip(const std::string& tip);
};

}  // namespace ui
