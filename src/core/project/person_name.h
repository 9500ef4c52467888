#pragma once
// The names a person can be given in the windows that add persons by a typed name.

#include <string>
#include <string_view>

template <class T>
class ItemList;
struct PersonRecord;

// The prompt a person's name field shows before anything is typed.
inline constexpr char kPersonNamePrompt[] = "Enter name...";

// The message for a name that is no name.
inline constexpr char kPersonNameMissing[] = "Please enter a name for the person";

// A name is usable when it holds more than blanks and is not the untouched prompt: a person
// called "Enter name..." is a click on Add with nothing typed, not a person.
bool IsUsablePersonName(const std::string& name);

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

// The 1-based position of the first person of the list whose name is the same name as `name`
// (above), 0 when there is none; the person at position `skip` (1-based, 0 none) is passed over.
int FindSameName(const ItemList<PersonRecord>& persons, std::string_view name, int skip = 0);
