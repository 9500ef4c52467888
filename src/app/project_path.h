#pragma once
// Names and texts of project files as the project commands need them.

#include <string>

// The project name of a file: its name without the folder (split at '/' and '\'), less its
// last four characters (an extension such as ".gnr"); "smith.gnr" gives "smith", "case1" gives
// "c", a name of four characters or fewer gives "".
std::string ProjectNameFromPath(const std::string& path);

// The text of a project file ready for the reader: UTF-8 as it stands; a file that is not valid
// UTF-8 (written by older versions in Windows-1252) is converted to UTF-8. False when the file
// cannot be opened or read.
bool ReadProjectText(const std::string& path, std::string& text);

bool IsValidUtf8(const std::string& text);
std::string Windows1252ToUtf8(const std::string& text);
