#pragma once
// Writing a finished text to a file. Reports and exports are composed in memory first and written
// through the program's one writer (core/files/file_writer.h), so that a file is either written
// whole or, when writing fails, left as it was.

#include <string>

// Writes the text to the file at path, replacing what it held. Returns false when it could not be
// written (the old file, if any, as it was); reason, when given, then says why in words.
bool WriteTextFile(const std::string& path, const std::string& text, std::string* reason = nullptr);
