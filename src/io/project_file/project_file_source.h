#pragma once
// The text of a project file as every reader of one gets it (File > Open, the recent files, the
// command line and the database import): checked whole first, then read again a piece at a time.

#include <cstddef>
#include <filesystem>

#include "io/text/text_file.h"

// How many bytes of a project file are read and decoded at a time.
inline constexpr std::size_t kProjectTextPiece = std::size_t{1} << 20;

// A project file checked for the reader (text_file.h) without its text being kept: UTF-8 as it
// stands, bytes that are not UTF-8 (older versions wrote Windows-1252) read as Windows-1252 with a
// notice, a file holding a NUL byte refused. `size` receives the number of bytes of the file.
TextFile CheckProjectText(const std::filesystem::path& path, std::size_t* size = nullptr);

// The text of a checked project file, decoded the same way a piece at a time as the reader reads it.
// checked_size: the bytes the check found, so that a file that changed since is told apart.
class ProjectTextBuffer : public DecodedFileBuffer {
public:
    explicit ProjectTextBuffer(const std::filesystem::path& path, std::size_t piece = kProjectTextPiece,
                               std::size_t checked_size = kUnknownSize)
        : DecodedFileBuffer(path, TextCheck::kNoNul, piece, checked_size) {}
};
