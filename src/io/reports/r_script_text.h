#pragma once
// Text of an R script that R reads back as the program means it, whatever the names in it hold.
// A script runs with Rscript, which feeds it to R's parser through the console reader, and:
// - the parser refuses the whole script when a string literal holds a bidirectional control
//   (U+202A..U+202E, U+2066..U+2069: "bidi formatting not allowed") or, in a UTF-8 session,
//   bytes that are not UTF-8; no R text can hold NUL;
// - a literal holding \u escapes and \x escapes together is refused, and one holding \u escapes
//   beside characters written as they are reads those characters wrongly in a session that is
//   not UTF-8 (each becomes U+FFFD);
// - the console reader takes a line at most 4095 bytes at a time: a statement or a character
//   across such a cut is refused, or the rest of the script silently not run.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Lines of a script stay well below the 4095 bytes the console reader takes at once.
inline constexpr std::size_t kRLineBytes = 2000;
// A literal longer than this is pasted together from pieces no longer than it.
inline constexpr std::size_t kRLiteralPieceBytes = 1000;

// `text` as R code for a character string of exactly its bytes, read alike in every session; on
// one line. A backslash, a double quote, tab, line feed and carriage return are written as \\, \",
// \t, \n and \r; the rest follows the name's kind:
// - well-formed UTF-8 where every character shows as written (as names show on screen: no
//   control character U+0080..U+009F, no format, separator or space character other than U+0020
//   but for the joiners and flag tags that belong to how the name is written): the characters as
//   they are, the other control characters as \x and two hex digits;
// - well-formed UTF-8 that holds such a character: every character that is not printable ASCII
//   as its code, \u{XXXX} (\U{XXXXXXXX} above U+FFFF);
// - anything else: every byte that is not printable ASCII as \x and two hex digits.
// Hex digits are capitals. A literal longer than kRLiteralPieceBytes is written as paste0() of
// pieces split between characters. None for text holding NUL, which no R text can hold.
std::optional<std::string> RStringLiteral(std::string_view text);

// The script with each line longer than kRLineBytes (comments aside, which the script keeps short)
// broken after commas outside string literals, where R reads on to the next line (every comma of
// the script stands in the argument list of a call).
std::string WrapRLines(std::string_view script);
