#include "core/project/person_name.h"

#include "core/project/canonical_form.h"
#include "core/project/item_list.h"
#include "core/project/person_record.h"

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

bool SameName(std::string_view a, std::string_view b) { return PersonNameKey(a) == PersonNameKey(b); }

std::string PersonNameKey(std::string_view name) {
  // Letter case folds in the decomposed form, where every accented letter shows its base: a
  // composed É would stay apart from é although "E" and "e" with the same accent are one name.
  std::string key = DecomposedForm(Trimmed(name));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

bool SameWrittenName(std::string_view a, std::string_view b) { return WrittenNameKey(a) == WrittenNameKey(b); }

std::string WrittenNameKey(std::string_view name) { return ComposedForm(name); }

int FindSameName(const ItemList<PersonRecord>& persons, std::string_view name, int skip) {
  const std::string key = PersonNameKey(name);
  int position = 1;
  for (const PersonRecord& person : persons) {
    if (position != skip && PersonNameKey(person.name) == key) return position;
    ++position;
  }
  return 0;
}
