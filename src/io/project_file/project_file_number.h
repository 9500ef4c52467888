#pragma once
// Number conversions shared by the project file reader and the importers. Always the "C" notation (a point
// as decimal mark), whatever the user's locale.

#include <string>
#include <string_view>

// The real number at the start of the text (leading blanks skipped, anything after it ignored);
// -1.0 when no number can be read there. A comma is not a decimal mark.
double ParseNumber(std::string_view text);

// The leading number as the C library's text-to-number conversion reads it: 0.0 when there is none.
double LeadingNumber(std::string_view text);

// The shortest text that reads back as exactly this number, so that two values a message names
// show differently exactly when they differ ("0.00123456789", "1e-05").
std::string ExactNumberText(double value);

// A number the save names, with what opening the file gives for it: "given back rounded: 0.00123457"
// when the file gives it rounded to its significant digits (WrittenNumberText), else "the file gives
// 0.1". Without the brackets the question puts around it.
std::string GivenBackText(double now, double back);
// Whether the file gives `back` for `now` by rounding it to its significant digits.
bool GivenBackRounded(double now, double back);
