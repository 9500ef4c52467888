#include "ui/headless/driver.h"

#include "ui/headless/script_failure.h"

namespace ui::headless {
namespace {
std::string Name(Dialog& d) {
  return "dialog \"" + d.GetWindowText() + "\" (template " + std::to_string(d.Template().id) + ")";
}
}  // namespace

void Driver::NotEnded(const char* action) {
  if (!dialog_.IsOpen() || dialog_.EndMarked()) {
    throw ScriptFailure(std::string("cannot ") + action + ": " + Name(dialog_) + " has ended");
  }
}

ControlModel& Driver::Existing(int id) {
  ControlModel* c = dialog_.FindControl(id);
  if (!c) throw ScriptFailure(Name(dialog_) + " has no control " + std::to_string(id));
  return *c;
}

ControlModel& Driver::Usable(int id, const char* action) {
  NotEnded(action);
  ControlModel& c = Existing(id);
  if (!c.visible || !c.enabled) {
    throw ScriptFailure(std::string("cannot ") + action + " control " + std::to_string(id) +
                        " of " + Name(dialog_) + ": it is " + (c.visible ? "disabled" : "hidden"));
  }
  return c;
}

void Driver::click(int id) {
  ControlModel& c = Usable(id, "click");
  if (c.kind != ControlKind::Button && c.kind != ControlKind::CheckBox &&
      c.kind != ControlKind::RadioButton) {
    throw ScriptFailure("control " + std::to_string(id) + " of " + Name(dialog_) + " is a " +
                        KindName(c.kind) + ", not a button");
  }
  dialog_.user_click(id);
}

void Driver::type(int id, const std::string& text) {
  ControlModel& c = Usable(id, "type into");
  if (c.kind != ControlKind::Edit || (c.styles & style::kReadOnly)) {
    throw ScriptFailure("control " + std::to_string(id) + " of " + Name(dialog_) +
                        " does not take typing");
  }
  dialog_.user_type(id, text);
}

void Driver::focus(int id) {
  Usable(id, "focus");
  dialog_.user_focus(id);
}

void Driver::key_in(int id, const std::string& keys) {
  ControlModel& c = Usable(id, "type into");
  if (c.kind != ControlKind::Edit || (c.styles & style::kReadOnly)) {
    throw ScriptFailure("control " + std::to_string(id) + " of " + Name(dialog_) +
                        " does not take typing");
  }
  if (dialog_.GetFocusId() != id) dialog_.user_focus(id);
  dialog_.user_type(id, c.text_selected ? keys : c.text + keys);
}

void Driver::select(int id, int index) {
  ControlModel& c = Usable(id, "select in");
  if (c.kind != ControlKind::ComboBox) {
    throw ScriptFailure("control " + std::to_string(id) + " of " + Name(dialog_) +
                        " is not a drop-down list");
  }
  if (index < 0 || index >= static_cast<int>(c.items.size())) {
    throw ScriptFailure("drop-down list " + std::to_string(id) + " of " + Name(dialog_) +
                        " has no entry " + std::to_string(index));
  }
  dialog_.user_select(id, index);
}

void Driver::select_text(int id, const std::string& entry) {
  ControlModel& c = Usable(id, "select in");
  for (size_t i = 0; i < c.items.size(); ++i) {
    if (c.items[i] == entry) return select(id, static_cast<int>(i));
  }
  throw ScriptFailure("drop-down list " + std::to_string(id) + " of " + Name(dialog_) +
                      " has no entry \"" + entry + "\"");
}

static void CheckRow(Dialog& d, ControlModel& c, int row) {
  if (c.kind != ControlKind::ListView) {
    throw ScriptFailure("control " + std::to_string(c.id) + " of " + Name(d) + " is not a list view");
  }
  if (row < -1 || row >= static_cast<int>(c.rows.size())) {
    throw ScriptFailure("list view " + std::to_string(c.id) + " of " + Name(d) + " has no row " +
                        std::to_string(row));
  }
}

void Driver::row_click(int id, int row) {
  CheckRow(dialog_, Usable(id, "click in"), row);
  dialog_.user_row_click(id, row, false, false);
}

void Driver::extend_click(int id, int row) {
  CheckRow(dialog_, Usable(id, "click in"), row);
  dialog_.user_row_click(id, row, false, true);
}

void Driver::double_click(int id, int row) {
  CheckRow(dialog_, Usable(id, "double-click in"), row);
  dialog_.user_row_click(id, row, true, false);
}

void Driver::column_click(int id, int column) {
  ControlModel& c = Usable(id, "click a column of");
  if (c.kind != ControlKind::ListView || column < 0 ||
      column >= static_cast<int>(c.columns.size())) {
    throw ScriptFailure("list view " + std::to_string(id) + " of " + Name(dialog_) +
                        " has no column " + std::to_string(column));
  }
  dialog_.user_column_click(id, column);
}

void Driver::follow_link(int id) {
  Usable(id, "follow");
  dialog_.user_link(id);
}

void Driver::enter() {
  NotEnded("press Enter");
  dialog_.user_enter();
}

void Driver::escape() {
  NotEnded("press Escape");
  dialog_.user_escape();
}

void Driver::close() {
  NotEnded("close");
  dialog_.user_close();
}

std::string Driver::text(int id) {
  Existing(id);
  return dialog_.GetControl(id).GetWindowText();
}

int Driver::checked(int id) { return Existing(id).check; }
bool Driver::enabled(int id) { return Existing(id).enabled; }
bool Driver::visible(int id) { return Existing(id).visible; }
int Driver::selection(int id) { return Existing(id).selection; }
std::vector<std::string> Driver::items(int id) { return Existing(id).items; }
int Driver::row_count(int id) { return static_cast<int>(Existing(id).rows.size()); }

std::string Driver::cell(int id, int row, int column) {
  Existing(id);
  return dialog_.GetListView(id).GetItemText(row, column);
}

std::vector<std::string> Driver::column_titles(int id) {
  std::vector<std::string> out;
  for (const ListColumn& c : Existing(id).columns) out.push_back(c.title);
  return out;
}

std::vector<int> Driver::selected_rows(int id) {
  Existing(id);
  return dialog_.GetListView(id).GetSelectedRows();
}

}  // namespace ui::headless
