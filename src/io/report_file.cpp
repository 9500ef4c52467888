#include "io/report_file.h"

#include <filesystem>
#include <fstream>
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
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return false;
    }
    case WriteOutcome::NotOpened:
        break;
    }
    return false;
}

bool WriteTextFileWhole(const std::string& path, const std::string& text) {
    const std::filesystem::path file(path);
    std::filesystem::path temporary = file;
    temporary += ".part";
    std::error_code error;
    if (WriteStream(temporary, text) != WriteOutcome::Written) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
