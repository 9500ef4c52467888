#pragma once
// Names and texts of project files as the project commands need them.

#include <string>

#include "io/file_names.h"  // ProjectNameFromPath

// The text of a project file ready for the reader: UTF-8 as it stands; a file that is not valid
// UTF-8 (written by older versions in Windows-1252) is converted to UTF-8. False when the file
// cannot be opened or read.
bool ReadProjectText(const std::string& path, std::string& text);

bool IsValidUtf8(const std::string& text);
std::string Windows1252ToUtf8(const std::string& text);
