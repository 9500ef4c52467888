#pragma once
// Helpers of the tests that check files a window wrote.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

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

// A fresh folder of its own under the system's temporary folder (or under `parent`, for a test
// that needs a file system the temporary folder may not be), for tests that change rights: every
// folder in it is made writable again before it is removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        static std::atomic<int> counter{0};
        path_ = parent / ("genarium-scratch-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms(0755));
    }
    ~ScratchFolder() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
            if (entry.is_directory(ec)) std::filesystem::permissions(entry.path(), std::filesystem::perms(0755), ec);
        std::filesystem::permissions(path_, std::filesystem::perms(0755), ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }
    const std::filesystem::path& path() const { return path_; }
    // Every name in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::size_t Count() const { return Names().size(); }

private:
    std::filesystem::path path_;
};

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

// While it lives, no file this process writes may grow beyond `bytes`, as on a disk that fills up,
// and passing the limit fails the write instead of ending the process (SIGXFSZ ignored). `held()`
// says whether the limit was set; Lift(), or the end of its scope, brings back the old limit and
// signal handler.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        got_ = ::getrlimit(RLIMIT_FSIZE, &previous_) == 0;
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        set_ = got_ && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() { Lift(); }

    bool held() const { return got_ && set_; }

    void Lift() {
        if (lifted_) return;
        lifted_ = true;
        if (got_) ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = SIG_DFL;
    bool got_ = false;
    bool set_ = false;
    bool lifted_ = false;
};

}  // namespace test_files
