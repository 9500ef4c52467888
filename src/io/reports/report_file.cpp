#include "io/reports/report_file.h"

#include <system_error>

namespace {

enum class WriteOutcome { NotOpened, Incomplete, Written };

WriteOutcome WriteStream(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    if (!out.is_open()) return WriteOutcome::NotOpened;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    out.close();
    return out.fail() ? WriteOutcome::Incomplete : WriteOutcome::Written;
}

}  // namespace

bool WriteTextFile(const std::string& path, const std::string& text) {
    const std::filesystem::path file(path);
    switch (WriteStream(file, text)) {
    case WriteOutcome::Written:
        return true;
    case WriteOutcome::Incomplete: {
        // Only a regular file is ours to remove; a device or a pipe stays.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
        return false;
    }
    case WriteOutcome::NotOpened:
        break;
    }
    return false;
}

TemporaryTextFile::TemporaryTextFile(const std::string& path) : target_(path), temporary_(path) {
    temporary_ += ".part";
    // A target that is a folder can never be replaced; do not leave a temporary file beside it.
    std::error_code error;
    if (std::filesystem::is_directory(target_, error)) return;
    out_.open(temporary_, std::ios::out | std::ios::trunc);
}

TemporaryTextFile::~TemporaryTextFile() {
    if (finished_) return;
    const bool opened = out_.is_open();
    out_.close();
    if (opened) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

bool TemporaryTextFile::Commit(const std::string& text) {
    if (!out_.is_open() || finished_) return false;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
    out_.close();
    std::error_code error;
    if (!out_.fail()) std::filesystem::rename(temporary_, target_, error);
    if (out_.fail() || error) {
        std::filesystem::remove(temporary_, error);
        finished_ = true;
        return false;
    }
    finished_ = true;
    return true;
}
