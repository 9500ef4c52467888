#include "core/project/person_name.h"

bool IsUsablePersonName(const std::string& name) {
  const std::size_t first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const std::size_t last = name.find_last_not_of(" \t\r\n");
  return name.substr(first, last - first + 1) != kPersonNamePrompt;
}
