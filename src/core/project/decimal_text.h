#pragma once
// Numbers typed by users or stored in tables, to and from text.

#include <string>
#include <string_view>

// Reads the number at the start of a text, taking a comma or a point as decimal mark.
// Returns -1.0 for text that is not a number; a real zero must be written "0", "0.0" ... "0.00000"
// (so that an empty or garbled field never reads as a zero frequency). What follows the number
// is ignored ("2.5 cM" reads 2.5). Independent of the C locale; non-finite values are refused.
double ParseDecimal(std::string_view text);

// Reads the finite decimal number at the start of a text (leading blanks skipped, a point as
// decimal mark, never hexadecimal, infinite or NaN), whatever the C locale. False when the text
// does not start with one; value is then unchanged.
bool ReadLeadingNumber(std::string_view text, double& value);

// Turns every comma of the text into a point; returns the number of commas found.
int ReplaceCommas(std::string& text);

// A real number in the stream's default notation with 6 significant digits ("0.001", "1e-06").
std::string FormatReal(double value);
// An integer in decimal.
std::string FormatInt(long long value);
