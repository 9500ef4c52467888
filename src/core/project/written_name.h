#pragma once
// Names in reports and tables. A file keeps every name whole, and a report's table cuts it to its
// column; both write a name by the rule the windows show names by (WrittenName, message_name.h), so
// that a character that would break a line or a column, or hide something, is written as its escape
// and a byte that is not UTF-8 as U+FFFD: what is written is UTF-8 in which a tab or a line break
// never stands inside a name. Names of one list that would read alike are told apart, as the rows of
// a list on screen are (MessageNameList).

#include <cstddef>
#include <string>
#include <vector>

// The names of one list (the persons of a table, the pedigrees of a case), each whole as WrittenName
// writes it, unless it differs from another name of the list and would look alike: those are written
// whole as ExactWrittenName writes them. The same name twice is written the same.
std::vector<std::string> WrittenNameList(const std::vector<std::string>& names);

// The names of one list in a table column `columns` wide (at least 8, counted as TextColumns counts
// them, text_columns.h), each as WrittenName writes it when it fits, else cut between two characters
// as they show (never a letter from its marks, never inside an escape) and ended by "...", all within
// the width. Names that differ and would still look alike show their first characters, "...", and
// the characters around the first place where each differs from the name most like it, within the
// width as far as the character that differs allows; should they still look alike, that is done in
// ExactWrittenName's form, and failing that each shows whole in that form. The same name twice shows
// the same.
std::vector<std::string> ColumnNameList(const std::vector<std::string>& names, std::size_t columns);
