// A saved file keeps its extended attributes and its access list: the rights a colleague was given
// stay theirs, and no group gains a right it did not have.

#include "core/files/file_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "other_user.h"

namespace fs = std::filesystem;

namespace {

using Folder = test_files::ScratchFolder;
using test_files::ReadFile;

const std::string kOld = "the old case\n";
const std::string kNew = "the new case, longer than the old one\n";

// An access list as the system stores it in "system.posix_acl_access": a version, then entries of
// tag, rights and id, little-endian, ordered by tag and id.
enum AccessTag : std::uint16_t { kOwner = 0x01, kNamedUser = 0x02, kOwningGroup = 0x04, kMask = 0x10, kOthers = 0x20 };
constexpr std::uint32_t kNoId = 0xffffffffu;
constexpr char kAccessList[] = "system.posix_acl_access";

struct AccessEntry {
    AccessTag tag;
    std::uint16_t rights;  // 4 read, 2 write, 1 execute
    std::uint32_t id;
};

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t LittleEndian(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

std::string AccessList(std::initializer_list<AccessEntry> entries) {
    std::string list;
    PutLittleEndian(list, 2, 4);
    for (const AccessEntry& e : entries) {
        PutLittleEndian(list, e.tag, 2);
        PutLittleEndian(list, e.rights, 2);
        PutLittleEndian(list, e.id, 4);
    }
    return list;
}

// Owner rw, a colleague (nobody) rw, the owning group only r, the mask rw (so the mode shows rw for
// the group), others nothing.
const std::string kColleagueMayWrite = AccessList({{kOwner, 6, kNoId},
                                                   {kNamedUser, 6, other_user::kNobody},
                                                   {kOwningGroup, 4, kNoId},
                                                   {kMask, 6, kNoId},
                                                   {kOthers, 0, kNoId}});

// The rights of the owning group in a stored access list, nullopt when it has no such entry.
std::optional<unsigned> OwningGroupRights(const std::string& list) {
    for (std::size_t at = 4; at + 8 <= list.size(); at += 8)
        if (LittleEndian(list, at, 2) == kOwningGroup) return LittleEndian(list, at + 2, 2);
    return std::nullopt;
}

// Every extended attribute of a file, by name.
std::map<std::string, std::string> Attributes(const std::string& path) {
    std::map<std::string, std::string> attributes;
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return attributes;
    std::string names(static_cast<std::size_t>(size), '\0');
    names.resize(static_cast<std::size_t>(std::max<ssize_t>(::listxattr(path.c_str(), names.data(), names.size()), 0)));
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        const ssize_t length = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(length, 0)), '\0');
        if (length > 0) value.resize(static_cast<std::size_t>(
                            std::max<ssize_t>(::getxattr(path.c_str(), name.c_str(), value.data(), value.size()), 0)));
        attributes[name] = value;
    }
    return attributes;
}

bool SetAttribute(const std::string& path, const std::string& name, const std::string& value) {
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

// A folder whose file system keeps user attributes and access lists: the temporary folder's, or
// else the build folder's; nullopt when neither does.
std::optional<fs::path> FolderTakingAccessLists() {
    for (const fs::path& parent : {fs::temp_directory_path(), fs::current_path()}) {
        Folder probe(parent);
        const std::string file = probe.Write("probe", kOld);
        if (SetAttribute(file, "user.probe", "1") && SetAttribute(file, kAccessList, kColleagueMayWrite)) return parent;
    }
    return std::nullopt;
}

// The case file: mode 0640 widened by the list's mask to 0660, a few attributes beside the list.
std::string PutCaseFile(const Folder& folder) {
    const std::string file = folder.Write("case.gnr", kOld);
    EXPECT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(SetAttribute(file, "user.colour", "blue"));
    EXPECT_TRUE(SetAttribute(file, "user.empty", ""));
    EXPECT_TRUE(SetAttribute(file, "user.long", std::string(3000, 'x')));
    EXPECT_TRUE(SetAttribute(file, kAccessList, kColleagueMayWrite));
    return file;
}

struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// What the file's rights and attributes are, and whether they stayed so, as a complaint.
std::string Changed(const std::string& file, const std::map<std::string, std::string>& before, unsigned mode) {
    const std::map<std::string, std::string> after = Attributes(file);
    std::string complaint;
    for (const auto& [name, value] : before) {
        const auto it = after.find(name);
        if (it == after.end()) complaint += name + " lost; ";
        else if (it->second != value) complaint += name + " changed; ";
    }
    for (const auto& [name, value] : after)
        if (!before.count(name)) complaint += name + " added; ";
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return complaint + "the file is gone";
    if ((st.st_mode & 07777) != mode) complaint += "mode " + std::to_string(st.st_mode & 07777) + "; ";
    const auto list = after.find(kAccessList);
    if (list == after.end() || OwningGroupRights(list->second) != 4u)
        complaint += "the owning group's rights widened; ";
    return complaint;
}

}  // namespace

TEST(FileWriterAttributes, TheNewFileCarriesEveryAttributeAndTheAccessList) {
    const std::optional<fs::path> parent = FolderTakingAccessLists();
    if (!parent) GTEST_SKIP() << "neither the temporary folder nor the build folder keeps access lists";
    Folder folder(*parent);
    const std::string file = PutCaseFile(folder);
    const std::map<std::string, std::string> before = Attributes(file);
    ASSERT_EQ(before.count(kAccessList), 1u);
    ASSERT_EQ(Stat(file).st_mode & 07777, 0660u);  // the mask shows as the group's bits

    const WriteResult result = WriteWholeFile(file, kNew);
    EXPECT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(ReadFile(file), kNew);
    EXPECT_EQ(Changed(file, before, 0660), "");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

// The colleague the list lets write saves: a new file would be the colleague's, so the file is
// rewritten in place and stays its owner's, list and all.
TEST(FileWriterAttributes, AColleagueTheListLetsWriteSavesAndTheFileStaysItsOwners) {
    if (!other_user::IsAdministrator()) GTEST_SKIP() << "only the administrator can save as the colleague";
    const std::optional<fs::path> parent = FolderTakingAccessLists();
    if (!parent) GTEST_SKIP() << "neither the temporary folder nor the build folder keeps access lists";
    Folder folder(*parent);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);  // the colleague may make files beside it
    const std::string file = PutCaseFile(folder);
    const std::map<std::string, std::string> before = Attributes(file);
    const struct stat old = Stat(file);

    const std::string complaint = other_user::Run([&] {
        const WriteResult result = WriteWholeFile(file, kNew);
        return result.ok() ? std::string() : "not saved: " + result.reason;
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(ReadFile(file), kNew);
    EXPECT_EQ(Changed(file, before, 0660), "");
    const struct stat now = Stat(file);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}
