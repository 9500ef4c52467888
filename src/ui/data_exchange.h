#pragma once
// Moves values between a dialog's members and its controls, in the direction UpdateData
// asks for. Loading sets controls (an edit whose text changes sends Change); saving reads
// them and validates numbers: the first invalid one shows "Enter an integer." or
// "Enter a number.", and the rest of the exchange is skipped.

#include <string>
#include <vector>

#include "ui/controls.h"

namespace ui {

// The dialog's side of an exchange: its controls by id (a missing id or a wrong kind is a
// program fault, reported as the dialog's own lookups report it) and its message box. The
// dialog hands one to each exchange, so the exchange needs no more of the dialog than this.
class ExchangeControls {
 public:
  virtual Control GetControl(int id) = 0;
  virtual CheckBox GetCheckBox(int id) = 0;
  virtual ComboBox GetComboBox(int id) = 0;
  // The radio buttons of the group that starts at `first_id`, in template order.
  virtual std::vector<ControlModel*> RadioGroupOf(int first_id) = 0;
  // A message box (OK only) owned by the dialog.
  virtual void ShowMessage(const std::string& text) = 0;

 protected:
  ~ExchangeControls() = default;
};

class DataExchange {
 public:
  DataExchange(ExchangeControls& dialog, bool saving) : dialog_(dialog), saving_(saving) {}
  bool saving() const { return saving_; }
  bool failed() const { return failed_; }

  void Text(int id, std::string& value);
  void Text(int id, int& value);
  void Text(int id, double& value);
  void Check(int id, int& value);
  void Check(int id, bool& value);
  // A radio group from the first button's id: the index of the checked button, -1 none.
  void Radio(int first_id, int& value);
  // A drop-down list's selection, -1 none.
  void ComboIndex(int id, int& value);

 private:
  void Fail(int id, const char* message);
  ExchangeControls& dialog_;
  bool saving_;
  bool failed_ = false;
};

}  // namespace ui
