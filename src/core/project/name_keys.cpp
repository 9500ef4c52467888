#include "core/project/name_keys.h"

#include "core/project/canonical_form.h"

namespace {

constexpr char kBlanks[] = " \t\r\n";

}  // namespace

std::string_view WithoutBlanksAround(std::string_view name) {
  const std::size_t first = name.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = name.find_last_not_of(kBlanks);
  return name.substr(first, last - first + 1);
}

std::string TrimmedName(std::string_view name) { return std::string(WithoutBlanksAround(name)); }

bool SameName(std::string_view a, std::string_view b) { return PersonNameKey(a) == PersonNameKey(b); }

std::string PersonNameKey(std::string_view name) {
  // Letter case folds in the decomposed form, where every accented letter shows its base: a
  // composed É would stay apart from é although "E" and "e" with the same accent are one name.
  std::string key = DecomposedForm(WithoutBlanksAround(name));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

bool SameWrittenName(std::string_view a, std::string_view b) { return WrittenNameKey(a) == WrittenNameKey(b); }

std::string WrittenNameKey(std::string_view name) { return ComposedForm(name); }
