#pragma once
// Writing a finished text to a file. Reports and exports are composed in memory first, so that a
// file is either written whole or, when writing fails, not left behind half-written.

#include <string>

// Writes the text to the file at path, replacing what it held (text mode: each '\n' becomes the
// platform's line break). Returns false when the file cannot be opened or written; a file that
// was opened but not written completely is removed.
bool WriteTextFile(const std::string& path, const std::string& text);

// Writes the text to a temporary file beside the target and puts it in the target's place only
// when it is complete; on any failure the target is left as it was and the temporary file removed.
bool WriteTextFileWhole(const std::string& path, const std::string& text);
