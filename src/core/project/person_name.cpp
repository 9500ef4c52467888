#include "core/project/person_name.h"

#include "core/project/item_list.h"
#include "core/project/message_name.h"
#include "core/project/person_record.h"

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the ASCII name `name` has the key `key` by SameName: its letters in lower case, without the
// blanks around it.
bool AsciiHasPersonNameKey(std::string_view name, const std::string& key) {
  const std::string_view trimmed = WithoutBlanksAround(name);
  if (trimmed.size() != key.size()) return false;
  for (std::size_t i = 0; i < trimmed.size(); ++i)
    if (AsciiLower(trimmed[i]) != key[i]) return false;
  return true;
}

}  // namespace

bool IsUsablePersonName(const std::string& name) {
  const std::string_view trimmed = WithoutBlanksAround(name);
  return !trimmed.empty() && trimmed != kPersonNamePrompt;
}

std::string PersonNameKey(const PersonRecord& person) {
  return IsAscii(person.name) ? PersonNameKey(person.name) : std::string(person.name_keys.PersonKey(person.name));
}

std::string WrittenNameKey(const PersonRecord& person) {
  return IsAscii(person.name) ? person.name : std::string(person.name_keys.WrittenKey(person.name));
}

std::string NameKey(std::string_view name, NameRule rule) {
  return rule == NameRule::kSame ? PersonNameKey(name) : WrittenNameKey(name);
}

bool HasNameKey(const PersonRecord& person, const std::string& key, NameRule rule) {
  const std::string& name = person.name;
  if (!IsAscii(name))
    return key == (rule == NameRule::kSame ? person.name_keys.PersonKey(name) : person.name_keys.WrittenKey(name));
  return rule == NameRule::kSame ? AsciiHasPersonNameKey(name, key) : key == name;
}

bool HasPersonNameKey(std::string_view name, const std::string& key) {
  return IsAscii(name) ? AsciiHasPersonNameKey(name, key) : PersonNameKey(name) == key;
}

int FindSameName(const ItemList<PersonRecord>& persons, std::string_view name, int skip) {
  return FindSameName(persons, name, NameRule::kSame, skip);
}

int FindSameName(const ItemList<PersonRecord>& persons, std::string_view name, NameRule rule, int skip) {
  const std::string key = NameKey(name, rule);
  int first = 0;
  int position = 1;
  for (const PersonRecord& person : persons) {
    if (position != skip && HasNameKey(person, key, rule)) {
      // Of two spellings a list holds (older versions allowed both), the one written as `name` is meant.
      if (KeepsName(person.name, name)) return position;
      if (first == 0) first = position;
    }
    ++position;
  }
  return first;
}

bool KeepsName(std::string_view held, std::string_view typed) { return WithoutBlanksAround(held) == WithoutBlanksAround(typed); }

std::string TypedNameRefusal(const ItemList<PersonRecord>& persons, std::string& typed, NameRule rule, int edited) {
  if (const PersonRecord* person = persons.GetAt(edited); person != nullptr && KeepsName(person->name, typed)) {
    typed = person->name;
    return {};
  }
  if (!IsUsablePersonName(typed)) return kPersonNameMissing;
  typed = TrimmedName(typed);
  const int held = FindSameName(persons, typed, rule, edited);
  return held != 0 ? NameExistsMessage(persons, held, typed) : std::string();
}

std::string NameExistsMessage(const ItemList<PersonRecord>& persons, int held, std::string_view typed) {
  const PersonRecord* person = persons.GetAt(held);
  std::string message = "Name already exists, please choose another one";
  if (person == nullptr) return message;
  // Both names as a list of them all would show them, so that the held one reads as its row does and
  // the typed one apart from it, though the two may look alike.
  std::vector<std::string> names = NamesOf(persons);
  names.emplace_back(typed);
  const std::vector<std::string> shown = MessageNameList(names);
  const std::string& held_shown = shown[static_cast<std::size_t>(held - 1)];
  if (KeepsName(person->name, typed)) return message + "\nThe list holds \"" + held_shown + "\".";
  return message + "\n\"" + shown.back() + "\" is another spelling of \"" + held_shown + "\", which the list holds.";
}
