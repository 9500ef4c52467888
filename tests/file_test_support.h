#pragma once
// Helpers of the tests that check files a window wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_files {

// The whole file as written (bytes, line ends untouched); empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace test_files
