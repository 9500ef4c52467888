#pragma once
// The keys by which two written names are one name. They rest on the text alone, so that the keys a
// held person keeps (held_name_keys.h) and the rules of the windows (person_name.h) are worked out
// by one piece of code.

#include <string>
#include <string_view>

// The name without the blanks (spaces, tabs, line ends) before and after it.
std::string_view WithoutBlanksAround(std::string_view name);

// A typed name without the blanks (spaces, tabs, line ends) before and after it: "mother " is
// stored as "mother".
std::string TrimmedName(std::string_view name);

// Names that differ only in letter case (ASCII), in blanks before and after them, or in how Unicode
// writes the same characters (canonical_form.h: "Renée" with é as one character or as e and an
// accent) name one person: "Mother" and "mother " are the same name. The two rules meet in the
// letters written with an accent: as É is E and an accent, "RENÉE" is "Renée", while a letter with
// no such form keeps its case ("Ø" is not "ø").
bool SameName(std::string_view a, std::string_view b);

// The form in which names that SameName calls the same are equal, for finding a name among many
// without comparing it with each: the name without its blanks around, in normalisation form D, ASCII
// letters in lower case.
std::string PersonNameKey(std::string_view name);

// Where names compare as they are written, letter case and blanks included, names that differ only
// in how Unicode writes the same characters are one name all the same.
bool SameWrittenName(std::string_view a, std::string_view b);

// The form in which names that SameWrittenName calls the same are equal: normalisation form C.
std::string WrittenNameKey(std::string_view name);
