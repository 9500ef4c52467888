#pragma once
// The one reading of a number a user typed into a field, whatever the field holds: a year, a
// count, a frequency, a rate, a peak height or a threshold. The whole text is the number (blanks
// around it aside) or it is no number at all: "19x0" is not 19 and "0.1x" is not 0.1, since a
// value read from part of a text is a value the user never typed. A point or a comma is the
// decimal mark whatever the locale; hexadecimal, infinite and NaN spellings are refused.

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// A finite decimal number: optional sign, digits with at most one decimal mark, optional
// exponent ("1e-5"); nothing else.
std::optional<double> ReadTypedNumber(std::string_view text);

// A whole number: optional sign and digits only, within the range of long long.
std::optional<long long> ReadTypedWholeNumber(std::string_view text);

// The message for a field whose text is no number: names the field and quotes the text.
std::string NotANumberMessage(std::string_view field, std::string_view text, bool whole = false);

}  // namespace ui
