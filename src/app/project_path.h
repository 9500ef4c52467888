#pragma once
// Names and texts of project files as the project commands need them.

#include <string>

#include "io/file_names.h"  // ProjectNameFromPath
#include "io/text_file.h"

// The text of a project file ready for the reader (text_file.h): UTF-8 as it stands, bytes that
// are not UTF-8 (older versions wrote Windows-1252) read as Windows-1252 with a notice, a file
// holding a NUL byte refused.
TextFile ReadProjectText(const std::string& path);
