#pragma once
// Names taken from a file's path, for titles, project names and messages.

#include <string>

// The file name of a path without its folder: the text after the last '\' or '/'.
std::string FileNameOfPath(const std::string& path);

// The project name of a file: its name without the folder (split at '/' and '\'), less its
// last four characters (an extension such as ".gnr"); "smith.gnr" gives "smith", "case1" gives
// "c", a name of four characters or fewer gives "".
std::string ProjectNameFromPath(const std::string& path);
