#pragma once
// Helpers of the tests that check files a window wrote.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace test_files {

// A path in a folder of this test process's own, made when first asked for and removed with
// everything in it when the process ends: no file an earlier run left behind is there for a save
// dialog to ask about, and tests running side by side never share one.
inline std::filesystem::path FreshTempPath(const std::string& name) {
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("genarium-test-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path / name;
}

// The whole file as written (bytes, line ends untouched); empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The writer's words for a file in a folder that does not exist (the folder as given, absolute),
// and for a path that names a folder.
inline std::string NoFolderReason(const std::string& folder, const std::string& name) {
    return "The folder " + folder + " does not exist (No such file or directory); " + name + " was not written.";
}
inline std::string FolderInPlaceReason(const std::string& path) {
    return path + " is a folder, not a file; nothing was written.";
}

// The message of the report writers for a file that could not be written, with the writer's words.
inline std::string OutputFailure(const std::string& reason) { return "Could not open output file\n" + reason; }

}  // namespace test_files
