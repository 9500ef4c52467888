#include "ui/data_exchange.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "ui/dialog.h"
#include "ui/services.h"

namespace ui {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The whole (trimmed) text must be one integer that fits an int.
bool ReadInt(const std::string& text, int& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

// The whole (trimmed) text must be one finite decimal number. A point or a comma is the decimal
// mark whatever the user's locale (the C library's reading follows the locale, under which "0.5"
// can read as 0); hexadecimal, infinite and NaN spellings are refused.
bool ReadDouble(const std::string& text, double& out) {
  std::string t = Trim(text);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  const size_t comma = t.find(',');
  if (comma != std::string::npos) {
    if (t.find_first_of(",.", comma + 1) != std::string::npos || t.find('.') != std::string::npos) return false;
    t[comma] = '.';
  }
  if (t.empty() || t.front() == '+') return false;
  for (char ch : t)
    if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E'))
      return false;
  double v = 0.0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  out = v;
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
  dialog_.MessageBox(message, {}, MB_OK);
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
