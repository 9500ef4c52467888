#include "app/project_path.h"

TextFile ReadProjectText(const std::string& path) { return ReadTextFile(path, TextCheck::kNoNul); }
