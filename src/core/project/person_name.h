#pragma once
// The names a person can be given in the windows that add persons by a typed name.

#include <string>
#include <string_view>

#include "core/project/name_keys.h"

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

// The keys of a held person's name: worked out once for the name and kept with the person
// (held_name_keys.h) until the name changes, so that finding a name among many works out no held
// name's key again.
std::string PersonNameKey(const PersonRecord& person);
std::string WrittenNameKey(const PersonRecord& person);

// Which of the two rules above a list of persons compares its names by: the case persons and the
// members of a reference family by SameName, every other list as written (SameWrittenName).
enum class NameRule { kSame, kWritten };

// The key of `name` by `rule`.
std::string NameKey(std::string_view name, NameRule rule);
// Whether the held person's name has the key `key` by `rule`, without working the held name's key out
// again (a name of ASCII characters is compared as it stands).
bool HasNameKey(const PersonRecord& person, const std::string& key, NameRule rule);
// Whether `name` has the key `key` (PersonNameKey): a name of ASCII characters is compared as it
// stands, without a copy.
bool HasPersonNameKey(std::string_view name, const std::string& key);

// The 1-based position of the person of the list whose name is the same name as `name` (above), 0
// when there is none; the person at position `skip` (1-based, 0 none) is passed over. Of two spellings
// of one name a list holds (older versions allowed both: "Renée" with é as one character and as e and
// an accent), the one written as `name` (KeepsName) is that person; only a name written as none of
// them finds the first. Costs one comparison of bytes per person: no held name's key is worked out
// again.
int FindSameName(const ItemList<PersonRecord>& persons, std::string_view name, int skip = 0);
// The same by the rule `rule`.
int FindSameName(const ItemList<PersonRecord>& persons, std::string_view name, NameRule rule, int skip = 0);

// Whether a name typed for a held person leaves its name as it is: the typed text is the held name
// but for the blanks around it (which a window's field may not show). Such an edit keeps the held
// name byte for byte.
bool KeepsName(std::string_view held, std::string_view typed);

// The refusal of a name typed into a window for a new person, or for the person at `edited` (1-based,
// 0 when adding) of `persons`, whose names compare by `rule`; empty when the name may be given. The typed
// name loses the blanks around it; an edit that keeps the person's name (KeepsName) is refused nothing
// and keeps the held name as it is, byte for byte. Otherwise a name that is no name
// (IsUsablePersonName) is refused, and so is one another person bears (NameExistsMessage).
std::string TypedNameRefusal(const ItemList<PersonRecord>& persons, std::string& typed, NameRule rule, int edited);

// The refusal of a name that the person at `held` (1-based) of `persons` bears: "Name already exists,
// please choose another one", and a line that names that person as the list shows it and, when
// `typed` is written otherwise, says that it is another spelling of that name.
std::string NameExistsMessage(const ItemList<PersonRecord>& persons, int held, std::string_view typed);
