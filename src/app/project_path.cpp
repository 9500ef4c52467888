#include "app/project_path.h"

TextFile CheckProjectText(const std::string& path, std::size_t* size) {
  return CheckTextFile(path, TextCheck::kNoNul, size);
}
