#pragma once
// Writing a project file.

#include <string>

#include "core/files/file_writer.h"

class ProjectData;

// Writes the project to the file at `path`: the case part, then "[Databases]" when the project holds
// more than one database, then the DVI or familial-searching sections by project mode. The file is
// written through the program's one writer (core/files/file_writer.h): whole beside the file before
// it takes the old one's place, links followed, mode, owner and every name kept; on a failure the old
// file stays as it was. Changes nothing in the project and shows no message.
// Returns 0 when written; -1 when the project holds no frequency database (nothing is written);
// -2 when the file could not be written: error_text, when given, receives the reason in words (the
// file or folder named), failure what kind of failure it was (a read-only file and a folder that
// takes no new file are worth another name).
int WriteProjectFile(const ProjectData& project, const std::string& path, std::string* error_text = nullptr,
                     WriteFailure* failure = nullptr);

// The file's text for the project (what WriteProjectFile writes).
std::string ProjectFileText(const ProjectData& project);
