#include "ui/data_exchange.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "ui/services.h"
#include "ui/typed_number.h"

namespace ui {
namespace {

// The whole (trimmed) text must be one integer that fits an int.
bool ReadInt(const std::string& text, int& out) {
  const std::optional<long long> v = ReadTypedWholeNumber(text);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(*v);
  return true;
}

// The whole (trimmed) text must be one finite decimal number, read as every typed field is.
bool ReadDouble(const std::string& text, double& out) {
  const std::optional<double> v = ReadTypedNumber(text);
  if (!v) return false;
  out = *v;
  return true;
}

// Written with a point whatever the locale, so that the text reads back as the same number.
std::string FormatDouble(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  if (ec != std::errc()) return {};
  return std::string(buf, end);
}

}  // namespace

void DataExchange::Fail(int id, const char* message) {
  failed_ = true;
  dialog_.ShowMessage(message);
  dialog_.GetControl(id).SetFocus();
}

void DataExchange::Text(int id, std::string& value) {
  if (failed_) return;
  Control c = dialog_.GetControl(id);
  if (saving_) value = c.GetWindowText();
  else if (c.GetWindowText() != value) c.SetWindowText(value);
}

void DataExchange::Text(int id, int& value) {
  if (failed_) return;
  Control c = dialog_.GetControl(id);
  if (saving_) {
    int v = 0;
    if (!ReadInt(c.GetWindowText(), v)) return Fail(id, "Enter an integer.");
    value = v;
  } else {
    std::string t = std::to_string(value);
    if (c.GetWindowText() != t) c.SetWindowText(t);
  }
}

void DataExchange::Text(int id, double& value) {
  if (failed_) return;
  Control c = dialog_.GetControl(id);
  if (saving_) {
    double v = 0;
    if (!ReadDouble(c.GetWindowText(), v)) return Fail(id, "Enter a number.");
    value = v;
  } else {
    std::string t = FormatDouble(value);
    if (c.GetWindowText() != t) c.SetWindowText(t);
  }
}

void DataExchange::Check(int id, int& value) {
  if (failed_) return;
  CheckBox c = dialog_.GetCheckBox(id);
  if (saving_) value = c.GetCheck();
  else c.SetCheck(value);
}

void DataExchange::Check(int id, bool& value) {
  int v = value ? 1 : 0;
  Check(id, v);
  if (saving_ && !failed_) value = v != 0;
}

void DataExchange::Radio(int first_id, int& value) {
  if (failed_) return;
  std::vector<ControlModel*> group = dialog_.RadioGroupOf(first_id);
  if (saving_) {
    value = -1;
    for (size_t i = 0; i < group.size(); ++i) {
      if (group[i]->check) { value = static_cast<int>(i); break; }
    }
  } else {
    for (size_t i = 0; i < group.size(); ++i) {
      RadioButton(group[i]).SetCheck(static_cast<int>(i) == value);
    }
  }
}

void DataExchange::ComboIndex(int id, int& value) {
  if (failed_) return;
  ComboBox c = dialog_.GetComboBox(id);
  if (saving_) value = c.GetCurSel();
  else c.SetCurSel(value);
}

}  // namespace ui
