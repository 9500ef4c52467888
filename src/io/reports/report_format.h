#pragma once
// Texts and number formats shared by the case reports, the LR file, the LR table and the
// exports. Reports are read in court, so every format here is fixed and locale-independent.

#include <cmath>
#include <ctime>
#include <optional>
#include <string>

// A string of n blanks; one blank when n is 0 or negative. A padded column is written as its text
// followed by PadSpaces(width - length), so a text as long as its width still gets one blank.
std::string PadSpaces(int n);

// The current local date and time (the user-interface host's clock) as the C library's ctime
// writes it ("Sat Dec  5 14:07:30 2026"), followed by a line break.
std::string NowText();
// The same for a given moment (local time), for tests.
std::string NowText(std::time_t when);

// printf-style conversions of one double ("%.*g", "%.*e", "%.*f").
std::string FormatG(double value, int precision);
std::string FormatE(double value, int precision);
std::string FormatF(double value, int precision);

// The stream's default floating-point notation at the given precision (as "%.*g"), which is how
// the reports write numbers that they give no format of their own.
std::string FormatDefault(double value, int precision);

// Posterior of the Simple report's pedigree table: ">0.999999" above 0.999999, "%f" above
// 0.9999 and below 0.999999, otherwise "%.4g" (so exactly 0.999999 is written "1").
std::string SimplePosteriorText(double posterior);

// Posterior of the detailed reports at d decimals: ">0." followed by d nines when
// 10^d x (1 - posterior) is below 1, otherwise the number in the stream's default notation at the
// report stream's precision (d in the case reports; -1 stands for d).
std::string DetailedPosteriorText(double posterior, int decimals, int precision = -1);

// The single value of the LR file: "%10.10g" with an exponent of at least three digits, then
// "e" written "E" and up to two leading zeros of the exponent dropped ("  1.5E+12", "    5E-7").
// An LR beyond the double's range is written from its ln (ln_lr, as LrText takes it): "1E+400".
std::string LrFileText(double lr, double ln_lr = std::nan(""));

// The LR of one marker: the likelihood of a compared pedigree over that of the reference.
// -1.0 marks a likelihood that is zero, unusable or not computed. Both -1.0 give 1 (the marker
// took part in neither); one of them -1.0, a reference of 0 or a quotient that is negative or not
// finite give no value, which the report and the LR table both write as "-".
std::optional<double> MarkerRatio(double likelihood, double reference_likelihood);

// What the report and the LR table write for a marker without a ratio.
inline constexpr const char* kNoRatioText = "-";

// What a report or export writes for an allele position that names no allele (0, or beyond the
// system's allele list).
inline constexpr const char* kNoAlleleText = "-";
