#pragma once
// The names a person can be given in the windows that add persons by a typed name.

#include <string>

// The prompt a person's name field shows before anything is typed.
inline constexpr char kPersonNamePrompt[] = "Enter name...";

// The message for a name that is no name.
inline constexpr char kPersonNameMissing[] = "Please enter a name for the person";

// A name is usable when it holds more than blanks and is not the untouched prompt: a person
// called "Enter name..." is a click on Add with nothing typed, not a person.
bool IsUsablePersonName(const std::string& name);
