#pragma once
// Small text helpers shared by the DNA, CODIS, Genemapper and frequency table readers.
// They never read past the end of the text they are given: every split and scan is bounded
// by the string's own length.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files are read through text_file.h.

// Splits a text into lines. CR LF (also CR CR LF) and a lone LF end a line, and a CR ends the last line
// as well ("a\nb\r" gives {"a", "b"}); a final line break does not start another (empty) line, so
// "a\nb\n" gives {"a", "b"}.
std::vector<std::string> SplitImportLines(std::string_view text);

// Splits a line at every TAB: "a\tb\t" gives {"a", "b", ""}.
std::vector<std::string> SplitTabFields(std::string_view line);

// The field at 0-based index i, or an empty text when the line has fewer fields.
std::string FieldAt(const std::vector<std::string>& fields, std::size_t i);

// Field `column` (0-based) of each line from `first` (0-based) on, up to the first empty line when
// `to_empty_line`: the sample ids a table names.
std::vector<std::string> ColumnOfLines(const std::vector<std::string>& lines, std::size_t first, std::size_t column,
                                       bool to_empty_line);

// True when the line holds nothing but blanks, TABs and other white space (or nothing).
bool IsBlankLine(std::string_view line);

// The number at the start of a text: leading white space skipped, then an optional sign,
// digits with an optional decimal point and an optional exponent. Reading stops at the first
// character that cannot continue such a number, so "0,1" reads 0 and "12abc" reads 12.
// 0 when no number starts the text.
double LeadingDecimal(std::string_view text);

// The number of bytes at the start of `text` (after white space) that form a decimal number
// as LeadingDecimal reads it; 0 when none.
std::size_t LeadingDecimalLength(std::string_view text);

// Decodes the five standard XML character entities and numeric character references
// ("&lt;8" reads "<8", "&#65;" reads "A"). An '&' that starts no known entity stays as written.
std::string DecodeXmlEntities(std::string_view text);

// Equality ignoring ASCII letter case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Text for messages: the value in double quotes, as every message quotes a name (QuotedMessageName:
// bytes that are not UTF-8 and characters that would act on the text shown, cut after 40 characters
// between two characters) so that a binary file cannot flood or reword a message box.
std::string QuoteForMessage(std::string_view text);
