/*
 * Gives every project reader the same whole-file text check.
 */
#include "io/project_file/project_file_source.h"

TextFile CheckProjectText(const std::filesystem::path& path, std::size_t* size) {
    return CheckTextFile(path, TextCheck::kNoNul, size);
}
