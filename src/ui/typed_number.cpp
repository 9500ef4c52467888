#include "ui/typed_number.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace ui {
namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

std::optional<double> ReadTypedNumber(std::string_view text) {
  text = Trim(text);
  // Checked by hand first: from_chars alone would stop at the first character it cannot use.
  std::string number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  int digits = 0;
  bool mark = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (IsDigit(ch)) {
      number += ch;
      ++digits;
    } else if ((ch == '.' || ch == ',') && !mark) {
      number += '.';
      mark = true;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    number += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    int exponent_digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponent_digits) number += text[i];
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0.0;
  const char* last = number.data() + number.size();
  const auto [end, error] = std::from_chars(number.data(), last, value, std::chars_format::general);
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> ReadTypedWholeNumber(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  std::size_t start = 0;
  if (!trimmed.empty() && (trimmed[0] == '+' || trimmed[0] == '-')) start = 1;
  if (start == trimmed.size()) return std::nullopt;
  for (std::size_t i = start; i < trimmed.size(); ++i)
    if (!IsDigit(trimmed[i])) return std::nullopt;
  const std::optional<double> value = ReadTypedNumber(trimmed);
  // Beyond 2^53 a double no longer holds every whole number; such a count is a typing slip anyway.
  constexpr double kExact = 9007199254740992.0;
  if (!value || std::fabs(*value) > kExact) return std::nullopt;
  return static_cast<long long>(*value);
}

std::string NotANumberMessage(std::string_view field, std::string_view text, bool whole) {
  return std::string(field) + ": \"" + std::string(Trim(text)) + "\" is not " + (whole ? "a whole number" : "a number");
}

}  // namespace ui
