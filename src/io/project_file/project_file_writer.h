#pragma once
// Writing a project file.

#include <cstdio>
#include <functional>
#include <string>

class ProjectData;

// Writes the project to the file at `path`: the case part, then "[Databases]" when the project holds
// more than one database, then the DVI or familial-searching sections by project mode. The text goes to
// a temporary file beside the target, which replaces the target only when everything was written and
// closed; on a failure the old file stays as it was. Changes nothing in the project and shows no message.
// Returns 0 when written; -1 when the project holds no frequency database (nothing is written);
// -2 when the file could not be written (error_text, when given, receives the reason).
int WriteProjectFile(const ProjectData& project, const std::string& path, std::string* error_text = nullptr);

// The file's text for the project (what WriteProjectFile writes).
std::string ProjectFileText(const ProjectData& project);

// Writes a file through a temporary file beside `path`: `write` fills the temporary (returning 0, or the
// errno of a failed write), which replaces the file at `path` only once it was written, flushed and
// closed. On any failure the temporary is removed, the old file stays as it was and error_text gets the
// reason.
bool ReplaceFile(const std::string& path, const std::function<int(std::FILE*)>& write, std::string& error_text);

// Writes `text` to `path` through a temporary file beside it; false with a reason on failure.
bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& error_text);
