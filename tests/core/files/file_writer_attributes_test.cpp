// A saved file keeps its extended attributes and its access list: the rights a colleague was given
// stay theirs, and no group gains a right it did not have.

#include "core/files/file_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "access_lists.h"
#include "file_test_support.h"
#include "other_user.h"

namespace fs = std::filesystem;

namespace {

using Folder = test_files::ScratchFolder;
using test_files::AccessList;
using test_files::Attributes;
using test_files::FolderTakingAccessLists;
using test_files::AccessListOf;
using test_files::kAccessList;
using test_files::kDefaultAccessList;
using test_files::kMask;
using test_files::kNamedUser;
using test_files::kNoId;
using test_files::kOthers;
using test_files::kOwner;
using test_files::kOwningGroup;
using test_files::LittleEndian;
using test_files::ReadFile;
using test_files::SetAttribute;

const std::string kOld = "the old case\n";
const std::string kNew = "the new case, longer than the old one\n";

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

// The case file: mode 0640 widened by the list's mask to 0660, a few attributes beside the list.
std::string PutCaseFile(const Folder& folder, const std::string& text = kOld) {
    const std::string file = folder.Write("case.gnr", text);
    EXPECT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(SetAttribute(file, "user.colour", "blue"));
    EXPECT_TRUE(SetAttribute(file, "user.empty", ""));
    EXPECT_TRUE(SetAttribute(file, "user.long", std::string(3000, 'x')));
    EXPECT_TRUE(SetAttribute(file, kAccessList, kColleagueMayWrite));
    return file;
}

// What a folder gives the files made in it: its owner rw, and rw to an outsider, a user whom the
// case file's list does not name and who may not read the case.
constexpr std::uint32_t kOutsider = 65533;
const std::string kFolderLetsTheOutsiderWrite = AccessList({{kOwner, 6, kNoId},
                                                            {kNamedUser, 6, kOutsider},
                                                            {kOwningGroup, 6, kNoId},
                                                            {kMask, 6, kNoId},
                                                            {kOthers, 4, kNoId}});

// Whether the one temporary file beside the case is its owner's alone, this process's user: mode
// 0600 and no access list. A complaint naming `when`, empty when it is.
std::string TemporaryIsOwnersAlone(const Folder& folder, const std::string& when) {
    std::vector<std::string> temporaries;
    for (const std::string& name : folder.Names())
        if (name.rfind(".gnr-", 0) == 0) temporaries.push_back(folder.File(name));
    if (temporaries.size() != 1) return when + ": " + std::to_string(temporaries.size()) + " temporary files; ";
    struct stat st {};
    if (::stat(temporaries[0].c_str(), &st) != 0) return when + ": the temporary file is gone; ";
    std::string complaint;
    if ((st.st_mode & 07777) != 0600) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        complaint += when + ": mode " + mode + "; ";
    }
    if (st.st_uid != ::geteuid()) complaint += when + ": owner " + std::to_string(st.st_uid) + "; ";
    if (AccessListOf(temporaries[0])) complaint += when + ": it has an access list; ";
    return complaint;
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

// The folder's default list lets an outsider write every file made there. The new contents are
// written beside the case first, and that copy grants the outsider nothing, nor the group nor
// anybody but its owner, on every way a save takes: the file replaced, the file rewritten in place
// (several names; a colleague's save, which cannot give the file its owner), and the complete copy
// kept when the write in place fails. The case file's own rights and list stay as they were.
TEST(FileWriterAttributes, TheCopyBesideTheFileIsItsOwnersAloneOnEveryWay) {
    const std::optional<fs::path> parent = FolderTakingAccessLists();
    if (!parent) GTEST_SKIP() << "neither the temporary folder nor the build folder keeps access lists";
    struct Way {
        const char* what;
        bool colleague;        // the colleague the case file's list lets write saves it
        bool second_name;      // the case file has two names
        bool in_place_fails;   // the disk fills as the file is rewritten in place
    };
    const Way ways[] = {
        {"replaced", false, false, false},
        {"several names, rewritten in place", false, true, false},
        {"several names, the write in place fails", false, true, true},
        {"a colleague's save, rewritten in place", true, false, false},
        {"a colleague's save, the write in place fails", true, false, true},
    };
    // The old file longer than the new contents, the limit below both: room for the new contents is
    // there, and writing them into the file fails part-way.
    const std::string old_text(std::size_t{1} << 20, 'o');
    const std::string new_text(std::size_t{1} << 19, 'n');
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        if (way.colleague && !other_user::IsAdministrator()) continue;  // only the administrator is two users
        Folder folder(*parent);
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);  // the colleague may make files beside it
        const std::string file = PutCaseFile(folder, old_text);
        if (way.second_name) {
            ASSERT_EQ(::link(file.c_str(), folder.File("copy_of_case.gnr").c_str()), 0);
        }
        ASSERT_TRUE(SetAttribute(folder.path().string(), kDefaultAccessList, kFolderLetsTheOutsiderWrite));
        const std::map<std::string, std::string> before = Attributes(file);

        const auto save = [&]() -> std::string {
            FileWriter writer(file);
            if (!writer.Open()) return "not opened: " + writer.Result().reason;
            writer.Write(new_text);
            std::string complaint = TemporaryIsOwnersAlone(folder, "while written");
            if (!way.in_place_fails) {
                if (!writer.Commit()) complaint += "not saved: " + writer.Result().reason;
                return complaint;
            }
            test_files::FileSizeLimit limit(256 * 1024);
            if (!limit.held()) return complaint + "no file size limit";
            const bool committed = writer.Commit();
            limit.Lift();
            if (committed || writer.Result().failure != WriteFailure::kDamaged)
                return complaint + "not failed in place: " + writer.Result().reason;
            return complaint + TemporaryIsOwnersAlone(folder, "kept");
        };
        EXPECT_EQ(way.colleague ? other_user::Run(save) : save(), "");
        if (!way.in_place_fails) {
            EXPECT_TRUE(ReadFile(file) == new_text);
            EXPECT_EQ(folder.Names().size(), way.second_name ? 2u : 1u);
        }
        EXPECT_EQ(Changed(file, before, 0660), "");
        EXPECT_EQ(Stat(file).st_uid, ::geteuid());
    }
}

// A new file is its owner's alone while it is written, then takes just what the system gives any
// new file in its folder: the outsider the folder's default list names among them.
TEST(FileWriterAttributes, ANewFileIsItsOwnersAloneUntilItTakesItsName) {
    const std::optional<fs::path> parent = FolderTakingAccessLists();
    if (!parent) GTEST_SKIP() << "neither the temporary folder nor the build folder keeps access lists";
    Folder folder(*parent);
    ASSERT_TRUE(SetAttribute(folder.path().string(), kDefaultAccessList, kFolderLetsTheOutsiderWrite));
    FileWriter writer(folder.File("report.rtf"));
    ASSERT_TRUE(writer.Open()) << writer.Result().reason;
    writer.Write(kNew);
    EXPECT_EQ(TemporaryIsOwnersAlone(folder, "while written"), "");
    ASSERT_TRUE(writer.Commit()) << writer.Result().reason;
    EXPECT_EQ(ReadFile(folder.File("report.rtf")), kNew);

    std::ofstream(folder.File("made.txt")) << kNew;  // as the system makes a new file there
    const std::optional<std::string> list = AccessListOf(folder.File("made.txt"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(AccessListOf(folder.File("report.rtf")), list);
    EXPECT_EQ(Stat(folder.File("report.rtf")).st_mode & 07777, Stat(folder.File("made.txt")).st_mode & 07777);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"made.txt", "report.rtf"}));
}
