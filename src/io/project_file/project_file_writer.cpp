#include "io/project_file/project_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_output.h"
#include "io/project_file/project_file_writer_text.h"

namespace {

// A name beside the target that no other file uses.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    for (int i = 0;; ++i) {
        std::filesystem::path candidate = target;
        candidate += ".saving" + (i == 0 ? std::string() : std::to_string(i));
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
        if (i > 1000) return candidate;
    }
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::function<int(std::FILE*)>& write, std::string& error_text) {
    const std::filesystem::path target(path);
    const std::filesystem::path temporary = TemporaryBeside(target);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error_text = std::strerror(errno);
        return false;
    }
    errno = 0;
    const int write_errno = write(file);
    const bool written = write_errno == 0;
    const bool flushed = std::fflush(file) == 0;
    const int flush_errno = errno;
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !flushed || !closed) {
        const int reason = write_errno != 0 ? write_errno : flush_errno;
        error_text = std::strerror(reason != 0 ? reason : EIO);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        error_text = ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& error_text) {
    return ReplaceFile(
        path,
        [&text](std::FILE* file) {
            errno = 0;
            if (std::fwrite(text.data(), 1, text.size(), file) == text.size()) return 0;
            return errno != 0 ? errno : EIO;
        },
        error_text);
}

std::string ProjectFileText(const ProjectData& project) {
    return project_file::RenderProjectFile(project_file::ContentFromProject(project));
}

int WriteProjectFile(const ProjectData& project, const std::string& path, std::string* error_text) {
    std::string reason;
    if (project.databases.GetCount() == 0) return -1;
    // Written line by line through a buffer of one block: the text of a large project is never held
    // whole, nor is its familial-search database copied (its records are written one by one).
    const project_file::Content content = project_file::ContentFromProject(project, false);
    const project_file::ProfileSource database = project_file::FamilialDatabaseSource(project);
    const bool replaced = ReplaceFile(
        path,
        [&content, &database](std::FILE* file) {
            project_file::TextOutput out(file);
            project_file::WriteProjectText(content, out, &database);
            return out.Finish() ? 0 : out.error_number();
        },
        reason);
    if (!replaced) {
        if (error_text != nullptr) *error_text = reason;
        return -2;
    }
    return 0;
}
