#pragma once
// Moves values between a dialog's members and its controls, in the direction UpdateData
// asks for. Loading sets controls (an edit whose text changes sends Change); saving reads
// them and validates numbers: the first invalid one shows "Enter an integer." or
// "Enter a number.", and the rest of the exchange is skipped.

#include <string>

namespace ui {

class Dialog;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}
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
  Dialog& dialog_;
  bool saving_;
  bool failed_ = false;
};

}  // namespace ui
