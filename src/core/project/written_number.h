#pragma once
// Numbers as a project file writes them and gives them back. The file holds real numbers with a fixed
// number of significant digits (six until its first frequency, ten from there on), so a number the
// program works out itself (frequencies rescaled to sum to 1, frequencies counted from samples) is held
// as the file will give it back: saving and opening the file then changes nothing the windows show or
// the likelihoods use, and the save has nothing to ask about it. Every place that derives frequencies
// rescales them here; the file's writer writes its numbers with WrittenNumberText.

#include <span>
#include <string>

// Significant digits of the file's reals: until the first frequency, and from it on (every frequency).
inline constexpr int kFileLeadingDigits = 6;
inline constexpr int kFileFrequencyDigits = 10;

// A real number as the file writes it: general notation with `digits` significant digits and no
// trailing zeros, as the C library's "%g" writes it ("0.001", "1e-05"); "nan", "inf" or "-inf" for
// a number that is not finite.
std::string WrittenNumberText(double value, int digits);

// The number the file gives back for `value` written with `digits` significant digits.
double AsWritten(double value, int digits = kFileFrequencyDigits);

// Whether frequencies (the silent allele's among them) add up to 1 as far as the file's ten digits
// tell: each written frequency is off by at most half a unit of its tenth digit, and adding them up
// adds a rounding of its own. The reader takes such frequencies as written; it rescales others.
bool SumsToOneAsWritten(std::span<const double> frequencies);

// Rescales the frequencies to sum to 1, each held as the file gives it back, so that the file reads
// them back unchanged and scales them no further. Frequencies that already add up to 1 as far as the
// file tells are left as they are. False, with nothing changed, when their sum is not a positive
// finite number.
bool RescaleAsWritten(std::span<double> frequencies);
