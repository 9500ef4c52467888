#include "core/project/person_name.h"

#include "core/project/item_list.h"
#include "core/project/person_record.h"
#include "core/project/text_compare.h"

namespace {

constexpr char kBlanks[] = " \t\r\n";

std::string_view Trimmed(std::string_view name) {
  const std::size_t first = name.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(kBlanks);
  return name.substr(first, last - first + 1);
}

}  // namespace

bool IsUsablePersonName(const std::string& name) {
  const std::string_view trimmed = Trimmed(name);
  return !trimmed.empty() && trimmed != kPersonNamePrompt;
}

std::string TrimmedName(std::string_view name) { return std::string(Trimmed(name)); }

bool SameName(std::string_view a, std::string_view b) { return EqualIgnoringCase(Trimmed(a), Trimmed(b)); }

std::string PersonNameKey(std::string_view name) {
  std::string key(Trimmed(name));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

int FindSameName(const ItemList<PersonRecord>& persons, std::string_view name, int skip) {
  int position = 1;
  for (const PersonRecord& person : persons) {
    if (position != skip && SameName(person.name, name)) return position;
    ++position;
  }
  return 0;
}
