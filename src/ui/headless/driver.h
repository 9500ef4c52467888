#pragma once
// Acts as the user on one open dialog inside a script step. Every action goes through the
// dialog's user_* path, as real input does, and fails the test (ScriptFailure) when the user
// could not do it: a missing, disabled or hidden control, or a dialog that has already ended.

#include <string>
#include <vector>

#include "ui/dialog.h"

namespace ui::headless {

class Driver {
 public:
  explicit Driver(Dialog& dialog) : dialog_(dialog) {}

  Dialog& dialog() { return dialog_; }
  template <class D>
  D& as() { return dynamic_cast<D&>(dialog_); }

  void click(int id);
  void type(int id, const std::string& text);   // the field's whole text becomes `text`
  // The user clicks (or tabs) into a control, then keys characters in: they replace the edit's
  // text where it is all selected, else they go after it (where a click behind the text puts the
  // caret).
  void focus(int id);
  void key_in(int id, const std::string& keys);
  void select(int id, int index);
  void select_text(int id, const std::string& entry);   // the entry with this text
  void row_click(int id, int row);
  void extend_click(int id, int row);                    // Ctrl+click: add or remove a row
  void double_click(int id, int row);
  void column_click(int id, int column);
  void follow_link(int id);
  void enter();
  void escape();
  void close();   // the close box

  // What the user sees.
  std::string title() const { return dialog_.GetWindowText(); }
  std::string text(int id);
  int checked(int id);
  bool enabled(int id);
  bool visible(int id);
  int selection(int id);                    // drop-down list
  std::vector<std::string> items(int id);   // drop-down list entries
  int row_count(int id);
  std::string cell(int id, int row, int column);
  std::vector<std::string> column_titles(int id);
  std::vector<int> selected_rows(int id);
  bool ended() const { return dialog_.EndMarked(); }
  int end_code() const { return dialog_.EndCode(); }

 private:
  ControlModel& Usable(int id, const char* action);
  ControlModel& Existing(int id);
  void NotEnded(const char* action);
  Dialog& dialog_;
};

}  // namespace ui::headless
