#pragma once
// A file with given content in a fresh temporary folder, removed with the object.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

class TempFile {
public:
    explicit TempFile(const std::string& content, const std::string& name = "import.txt") {
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("genarium-imports-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / name).string();
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }
    std::string folder() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
    std::string path_;
};
