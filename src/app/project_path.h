#pragma once
// Names and texts of project files as the project commands need them.

#include <cstddef>
#include <string>

#include "io/text/file_names.h"  // ProjectNameFromPath
#include "io/text/text_file.h"

// A project file checked for the reader (text_file.h) without its text being kept: UTF-8 as it
// stands, bytes that are not UTF-8 (older versions wrote Windows-1252) read as Windows-1252 with a
// notice, a file holding a NUL byte refused. `size` receives the number of bytes of the file.
TextFile CheckProjectText(const std::string& path, std::size_t* size = nullptr);

// The text of a checked project file, decoded the same way a piece at a time as the reader reads it.
class ProjectTextBuffer : public DecodedFileBuffer {
 public:
  explicit ProjectTextBuffer(const std::string& path) : DecodedFileBuffer(path, TextCheck::kNoNul) {}
};
