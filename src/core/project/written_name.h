#pragma once
// Names in reports and tables. A file keeps every name whole, and a report's table cuts it to its
// column; both write a name by the rule the windows show names by (shown_name.h), so that a character
// that would break a line or a column, or hide something, is written as its escape and a byte that is
// not UTF-8 as U+FFFD: what is written is UTF-8 in which a tab or a line break never stands inside a
// name. Names of one list that would read alike are told apart as the rows of a list on screen are,
// by the same difference; only what a message needs around a name (its isolate marks, its cut after
// 40 characters) is left out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The name as the windows show it, but whole: no cut, however long, and no isolate marks.
std::string WrittenName(std::string_view name);

// The names of one list (the persons of a table, the pedigrees of a case), each as WrittenName writes
// it, unless it differs from another name of the list and would look alike: those are told apart by
// the rule of ShownNameList (shown_name.h), whole. The same name twice is written the same.
std::vector<std::string> WrittenNameList(const std::vector<std::string>& names);

// The names of one list in a table column `columns` wide (at least 8, counted as TextColumns counts
// them, text_columns.h), each as WrittenName writes it when it fits, else cut between two characters
// as they show (never a letter from its marks, never inside an escape) and ended by "...", all within
// the width. Names that differ and would still look alike are told apart by the rule of ShownNameList:
// each shows its start in a quarter of the column, "...", and of the rest a third before the first
// place where it differs from the name most like it and the others from there, within the width as
// far as the character that differs allows. The same name twice shows the same.
std::vector<std::string> ColumnNameList(const std::vector<std::string>& names, std::size_t columns);
