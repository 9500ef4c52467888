// Files a new file cannot replace though they may be written: a file bound over another (a mount
// point) and another user's file in a sticky shared folder are rewritten in place; one that can be
// neither replaced nor written is refused with nothing changed, and another name is offered.

#include "core/files/file_writer.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "append_only_file.h"
#include "file_test_support.h"
#include "other_user.h"

namespace fs = std::filesystem;

namespace {

using Folder = test_files::ScratchFolder;
using test_files::AppendOnly;
using test_files::ReadFile;

const std::string kOld = "the old case\n";
const std::string kNew = "the new case, longer than the old one\n";

struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Runs `piece` in a child process with mounts of its own, which end with it. Its complaint (empty
// when all held); `refused` says why when the system allows no mounts of one's own.
std::string WithOwnMounts(const std::function<std::string()>& piece, std::string& refused) {
    constexpr int kRefused = 3;
    other_user::ChildReport report = other_user::InChild([&](int& code) -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            code = kRefused;
            return std::strerror(errno);
        }
        return piece();
    });
    if (!report.started) return report.said;
    if (WIFEXITED(report.status) && WEXITSTATUS(report.status) == kRefused) {
        refused = report.said;
        return {};
    }
    if (!other_user::EndedWell(report)) report.said += " (the child ended badly)";
    return report.said;
}

}  // namespace

// Another file bound over the project's: the rename meets a mount point ("Device or resource
// busy"); the contents go into the bound file, which every one of its names then shows.
TEST(FileWriterInPlace, AFileBoundOverAnotherIsWrittenInPlace) {
    if (!other_user::IsAdministrator()) GTEST_SKIP() << "only the administrator can bind a file over another";
    Folder folder;
    fs::create_directories(folder.path() / "shared");
    const std::string source = folder.Write("shared/case.gnr", kOld);
    const std::string file = folder.Write("case.gnr", "the file underneath\n");
    std::string refused;
    const std::string complaint = WithOwnMounts(
        [&]() -> std::string {
            if (::mount(source.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return std::string("could not bind: ") + std::strerror(errno);
            const WriteResult result = WriteWholeFile(file, kNew);
            if (!result.ok()) return "not saved: " + result.reason;
            if (ReadFile(file) != kNew) return "the bound name shows: " + ReadFile(file);
            if (ReadFile(source) != kNew) return "the file bound shows: " + ReadFile(source);
            struct stat at_file {}, at_source {};
            if (::stat(file.c_str(), &at_file) != 0 || ::stat(source.c_str(), &at_source) != 0 ||
                at_file.st_ino != at_source.st_ino || at_file.st_dev != at_source.st_dev)
                return "the name is no longer bound to the file";
            if (folder.Names() != std::vector<std::string>{"case.gnr", "shared"}) return "something was left beside it";
            return {};
        },
        refused);
    if (!refused.empty()) GTEST_SKIP() << "no mounts of this test's own here: " << refused;
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(ReadFile(source), kNew);
    EXPECT_EQ(ReadFile(file), "the file underneath\n");  // the mount ended with the child
}

// The administrator's file, writable by all, in a folder all may add to but where only a file's
// owner may remove or replace it: another user's save goes into the file, which stays the owner's.
TEST(FileWriterInPlace, AnotherUsersFileInAStickyFolderIsWrittenInPlace) {
    if (!other_user::IsAdministrator()) GTEST_SKIP() << "only the administrator can save as another user";
    Folder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
    const std::string file = folder.Write("case.gnr", kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    const std::string complaint = other_user::Run([&] {
        const WriteResult result = WriteWholeFile(file, kNew);
        return result.ok() ? std::string() : "not saved: " + result.reason;
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(ReadFile(file), kNew);
    const struct stat st = Stat(file);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

// A file that may only be appended to can be neither replaced nor rewritten: refused in words, with
// nothing changed, as one for which another name is the way out (so the caller offers one), whether
// another user saves it in a sticky folder or its owner saves it.
TEST(FileWriterInPlace, AFileThatCanBeNeitherReplacedNorWrittenOffersAnotherName) {
    if (!other_user::IsAdministrator()) GTEST_SKIP() << "only the administrator can make a file append-only";
    for (const bool another_user : {true, false}) {
        SCOPED_TRACE(another_user ? "another user, sticky folder" : "the owner");
        Folder folder;
        if (another_user) {
            ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
        }
        const std::string file = folder.Write("case.gnr", kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        const AppendOnly append_only(file);
        if (!append_only.set()) GTEST_SKIP() << "this file system cannot make a file append-only";
        const auto save = [&] {
            const WriteResult result = WriteWholeFile(file, kNew);
            if (result.failure != WriteFailure::kReplaceFailed)
                return "not refused as not replaceable: " + result.reason;
            if (!result.AnotherPlaceHelps()) return std::string("no other name offered");
            if (result.reason != file + " could not be replaced (Operation not permitted); it was left as it was.")
                return "the words: " + result.reason;
            return std::string();
        };
        EXPECT_EQ(another_user ? other_user::Run(save) : save(), "");
        EXPECT_EQ(ReadFile(file), kOld);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
    }
}
