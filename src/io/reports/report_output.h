#pragma once
// What the writers of reports, LR files, LR tables and exports do when a file cannot be written,
// and what their callers do after writing.

#include <string>

// The message of a file that could not be opened or written.
inline constexpr const char* kOutputFileFailure = "Could not open output file";

// Tells the user that the output file could not be written (under the application title), with
// the writer's reason in words on the next line. The writers call it themselves; their callers
// show nothing more. Without a user-interface host (a program run without windows) nothing is
// shown.
void TellOutputFileFailure(const std::string& reason);

// Opens a written file with its associated program; when none can be started the user is told
// where the file is, since a click that shows nothing and says nothing looks like a lost report.
void OpenWrittenFile(const std::string& path);

// After a writer returned: opens the written file with its associated program when open_file is
// set and the writer succeeded (result 0). A failed write opens nothing, so that an older file
// at the same path is never shown as if it were the new one. Returns whether the file was written.
bool FinishOutputFile(int result, const std::string& path, bool open_file);
