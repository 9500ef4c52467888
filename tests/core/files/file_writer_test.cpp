// The one writer every file goes through: a file written whole beside its target and put in its
// place keeps what the old file was (mode, owner, links, every name), a file or folder that may not
// be written is refused in words with nothing changed, and every failure on the way loses nothing.

#include "core/files/file_writer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "other_user.h"

namespace fs = std::filesystem;

namespace {

using Folder = test_files::ScratchFolder;
using test_files::ReadFile;

// The check is EXPECT, not ASSERT, because gtest's fatal assertions return void and cannot be used
// in a function that returns a value; a failed stat still returns the zeroed struct.
struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file-type bits of
// st_mode.
unsigned ModeOf(const std::string& path) { return Stat(path).st_mode & 07777; }

const std::string kOld = "the old case\n";
const std::string kNew = "the new case, longer than the old one\n";

}  // namespace

// Each mode gets a fresh folder, so one case's file or leftovers cannot affect the next.
TEST(FileWriter, TheNewFileKeepsTheOldOnesMode) {
    // Among them modes the umask would narrow on a new file.
    for (const unsigned mode : {0600u, 0640u, 0604u, 0664u, 0666u, 0755u}) {
        SCOPED_TRACE(mode);
        Folder folder;
        const std::string file = folder.Write("case.gnr", kOld);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const WriteResult result = WriteWholeFile(file, kNew);
        EXPECT_TRUE(result.ok()) << result.reason;
        EXPECT_EQ(ReadFile(file), kNew);
        EXPECT_EQ(ModeOf(file), mode);
        // Only the target is listed, so no temporary file was left behind after the replace.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
    }
}

TEST(FileWriter, ANewFileTakesTheUsualMode) {
    Folder folder;
    // umask returns the previous mask, which is put back straight after the call; with 022 a file
    // created 0666 comes out 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    const WriteResult result = WriteWholeFile(folder.File("report.rtf"), kNew);
    ::umask(mask);
    EXPECT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(ReadFile(folder.File("report.rtf")), kNew);
    EXPECT_EQ(ModeOf(folder.File("report.rtf")), 0644u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.rtf"});
}

// A name may take all the bytes the system allows; the temporary file beside it must not add to it.
TEST(FileWriter, EveryNameTheSystemAllowsIsSaved) {
    std::string eighty_wide;
    for (int i = 0; i < 80; ++i) eighty_wide += "\xe6\xa1\x88";  // a three-byte character
    const std::string names[] = {eighty_wide + ".gnr", std::string(251, 'a') + ".gnr"};
    ASSERT_EQ(names[0].size(), 244u);
    ASSERT_EQ(names[1].size(), 255u);
    for (const std::string& name : names) {
        for (const bool exists : {false, true}) {
            SCOPED_TRACE(std::to_string(name.size()) + (exists ? " bytes, replacing a file" : " bytes, a new file"));
            Folder folder;
            const std::string file = folder.File(name);
            if (exists) folder.Write(name, kOld);
            const WriteResult result = WriteWholeFile(file, kNew);
            EXPECT_TRUE(result.ok()) << result.reason;
            EXPECT_EQ(ReadFile(file), kNew);
            EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
        }
    }
}

// Only the administrator can chown the file to another user, so that is the only case where
// ownership can be lost and must be checked.
TEST(FileWriter, TheAdministratorSavingAnotherUsersFileLeavesItTheirs) {
    if (!other_user::IsAdministrator()) GTEST_SKIP() << "only the administrator can give a file to another user";
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    // The file is owned by nobody with group-only access, and the administrator writes it, so the
    // owner and group read back must still be nobody's.
    ASSERT_EQ(::chown(file.c_str(), other_user::kNobody, other_user::kNobodyGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    const WriteResult result = WriteWholeFile(file, kNew);
    EXPECT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(ReadFile(file), kNew);
    const struct stat st = Stat(file);
    EXPECT_EQ(st.st_uid, other_user::kNobody);
    EXPECT_EQ(st.st_gid, other_user::kNobodyGroup);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// Each case gets a new folder with "main" and "other". The link always sits at main/link.gnr. The
// write must follow it to the file it names and leave the link text untouched.
TEST(FileWriter, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    struct LinkCase {
        const char* what;
        const char* link_text;  // relative to the link's folder ("main"), or absolute from the test folder
        bool absolute;
        const char* real;       // the file the link ends at, from the test folder
        bool real_exists;
    };
    const LinkCase cases[] = {
        {"beside it", "real_case.gnr", false, "main/real_case.gnr", true},
        {"absolute", "main/real_case.gnr", true, "main/real_case.gnr", true},
        {"in another folder", "../other/real_case.gnr", false, "other/real_case.gnr", true},
        {"through a second link", "second.gnr", false, "main/real_case.gnr", true},
        {"dangling: the file is made", "../other/new_case.gnr", false, "other/new_case.gnr", false},
    };
    // SCOPED_TRACE names the case, so a failure shows which kind of link it came from.
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        fs::create_directories(folder.path() / "main");
        fs::create_directories(folder.path() / "other");
        const std::string real = folder.File(c.real);
        if (c.real_exists) {
            std::ofstream(real, std::ios::binary) << kOld;
            ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        }
        const std::string link = folder.File("main/link.gnr");
        const std::string link_text = c.absolute ? folder.File(c.link_text) : c.link_text;
        // Only the "through a second link" case makes main/second.gnr, so link.gnr leads to
        // second.gnr and then to real_case.gnr.
        if (std::string(c.link_text) == "second.gnr") fs::create_symlink("real_case.gnr", folder.File("main/second.gnr"));
        fs::create_symlink(link_text, link);

        const WriteResult result = WriteWholeFile(link, kNew);
        EXPECT_TRUE(result.ok()) << result.reason;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), link_text);
        EXPECT_EQ(ReadFile(real), kNew);
        if (c.real_exists) {
            // The mode is checked only when a real file existed beforehand; in the dangling case
            // the file is created fresh and had no earlier mode.
            EXPECT_EQ(ModeOf(real), 0640u);
        }
        // No temporary file left in either folder.
        for (const char* sub : {"main", "other"})
            for (const auto& entry : fs::directory_iterator(folder.path() / sub))
                EXPECT_NE(entry.path().filename().string().rfind(".gnr-", 0), 0u) << entry.path();
    }
}

// Two hard links share one inode, so replacing one name with a new file would leave the other
// still showing the old text.
TEST(FileWriter, EveryNameOfAFileWithSeveralNamesShowsTheNewContents) {
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    const std::string other = folder.File("copy_of_case.gnr");
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    // The same inode and a link count of 2 after each write show the contents were written into
    // the existing file, not swapped in under a new inode.
    const ino_t inode = Stat(file).st_ino;
    for (const std::string& text : {kNew, std::string("short\n")}) {  // longer, then shorter than before
        const WriteResult result = WriteWholeFile(file, text);
        EXPECT_TRUE(result.ok()) << result.reason;
        EXPECT_EQ(ReadFile(file), text);
        EXPECT_EQ(ReadFile(other), text);
        EXPECT_EQ(Stat(file).st_ino, inode);
        EXPECT_EQ(Stat(file).st_nlink, 2u);
        EXPECT_EQ(ModeOf(file), 0600u);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"case.gnr", "copy_of_case.gnr"}));
    }
}

// 0444 has no write bit for anyone, so the refusal comes from the mode itself rather than from who
// is asking.
TEST(FileWriter, AReadOnlyFileIsRefusedAndLeftAsItWas) {
    // Nobody may write it: refused even for the administrator.
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const WriteResult result = WriteWholeFile(file, kNew);
    EXPECT_EQ(result.failure, WriteFailure::kReadOnly);
    EXPECT_EQ(result.reason, file + " is read-only; it was left as it was.");
    // A read-only file is a problem of this path only, so saving elsewhere can succeed; the
    // full-disk test expects the opposite answer.
    EXPECT_TRUE(result.AnotherPlaceHelps());
    EXPECT_EQ(ReadFile(file), kOld);
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

// The folder is opened to 0777 so that it cannot be the reason for the refusal; only the file's
// own mode may cause it.
TEST(FileWriter, AFileThisUserMayNotWriteIsRefusedThoughTheFolderIsOpen) {
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    // For an ordinary user, owner write access would let the write through, so the file is made
    // 0444 as well.
    if (!other_user::IsAdministrator()) {
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    }
    // The lambda reports its checks as a string, with empty meaning every check held, and the
    // outer EXPECT checks that.
    const std::string complaint = other_user::Run([&] {
        const WriteResult result = WriteWholeFile(file, kNew);
        if (result.failure != WriteFailure::kReadOnly) return "not refused as read-only: " + result.reason;
        return std::string();
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(ReadFile(file), kOld);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

TEST(FileWriter, AFolderThatTakesNoNewFileIsNamedAndNothingChanges) {
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    // The administrator case gives the file to nobody with 0644 and leaves the folder writable
    // only by its owner. The ordinary case makes the folder 0555 so it takes no new entries.
    if (other_user::IsAdministrator()) {
        // The file is the other user's to write; the folder stays the administrator's.
        ASSERT_EQ(::chown(file.c_str(), other_user::kNobody, other_user::kNobodyGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    } else {
        ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    }
    const std::string shown = folder.path().string();
    const std::string complaint = other_user::Run([&] {
        WriteResult result = WriteWholeFile(file, kNew);
        // Replacing a file requires a new temporary file in the same folder, so a closed folder
        // refuses even though the file itself could be written.
        if (result.failure != WriteFailure::kFolderClosed) return "the existing file: " + result.reason;
        const std::string expected = "The folder " + shown +
                                     " does not allow new files (Permission denied), so case.gnr cannot be saved "
                                     "safely there: its new contents are written whole beside it before they take "
                                     "its place. case.gnr was left as it was.";
        if (result.reason != expected) return "the existing file's words: " + result.reason;
        // A new file in the same folder fails in the same way, but its message says only that
        // nothing was written.
        result = WriteWholeFile(shown + "/new.gnr", kNew);
        if (result.failure != WriteFailure::kFolderClosed) return "a new file: " + result.reason;
        if (result.reason != "The folder " + shown + " does not allow new files (Permission denied); new.gnr was not written.")
            return "a new file's words: " + result.reason;
        return std::string();
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(ReadFile(file), kOld);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

// Dangling links and a stranger's file sit at names a temporary might use. None may be followed,
// so "victim" must never appear, and none may be replaced.
TEST(FileWriter, NoFileOrLinkAlreadyBesideTheTargetIsFollowedOrOverwritten) {
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    fs::create_symlink(folder.File("victim"), file + ".saving");  // dangling
    fs::create_symlink(folder.File("victim"), file + ".saving-aaaaaa");
    fs::create_symlink(folder.File("victim"), folder.File(".gnr-aaaaaa"));
    std::ofstream(file + ".saving1", std::ios::binary) << "someone else's";
    const WriteResult result = WriteWholeFile(file, kNew);
    EXPECT_TRUE(result.ok()) << result.reason;
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ReadFile(file), kNew);
    EXPECT_FALSE(fs::exists(folder.File("victim")));
    EXPECT_TRUE(fs::is_symlink(file + ".saving"));
    EXPECT_EQ(ReadFile(file + ".saving1"), "someone else's");
    // Every decoy name is still present and no extra name was added, so the temporary was neither
    // left behind nor made from a decoy.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{".gnr-aaaaaa", "case.gnr", "case.gnr.saving", "case.gnr.saving-aaaaaa",
                                        "case.gnr.saving1"}));
}

// A folder at the target path gives kNotAFile, and a missing parent folder gives kNoFolder. The
// second message names the missing folder and only the base name of the file.
TEST(FileWriter, PathsThatNameNoFileAreRefused) {
    Folder folder;
    fs::create_directories(folder.path() / "case.gnr");
    WriteResult result = WriteWholeFile(folder.File("case.gnr"), kNew);
    EXPECT_EQ(result.failure, WriteFailure::kNotAFile);
    EXPECT_EQ(result.reason, folder.File("case.gnr") + " is a folder, not a file; nothing was written.");
    EXPECT_TRUE(fs::is_directory(folder.path() / "case.gnr"));

    result = WriteWholeFile(folder.File("missing/case.gnr"), kNew);
    EXPECT_EQ(result.failure, WriteFailure::kNoFolder);
    EXPECT_EQ(result.reason, "The folder " + folder.File("missing") +
                                 " does not exist (No such file or directory); case.gnr was not written.");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

// A file-size limit of 256 KiB makes a 1 MiB write fail partway with "File too large". The limit
// is lifted straight away so the reads that follow are not affected.
TEST(FileWriter, AWriteThatFailsPartWayKeepsTheOldFile) {
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    const std::string large(std::size_t{1} << 20, 'x');
    test_files::FileSizeLimit limit(256 * 1024);
    // held() confirms the limit was actually set; without it the failure this test depends on
    // would never happen.
    ASSERT_TRUE(limit.held());
    const WriteResult result = WriteWholeFile(file, large);
    limit.Lift();
    EXPECT_EQ(result.failure, WriteFailure::kWriteFailed);
    EXPECT_EQ(result.reason, file + " could not be written (File too large); it was left as it was.");
    EXPECT_EQ(ReadFile(file), kOld);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

// A file with several names is rewritten in place: a disk that fills up must show before the first
// byte of it is overwritten. The new contents are written beside it within the limit; the limit
// then falls, as a disk fills, before they are copied in.
TEST(FileWriter, AFullDiskLeavesAFileWithSeveralNamesWhole) {
    Folder folder;
    const std::string old_text(std::size_t{64} * 1024, 'o');
    const std::string file = folder.Write("case.gnr", old_text);
    const std::string other = folder.File("copy_of_case.gnr");
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    // The steps are used one by one: Open, then Write, then Commit. This lets the limit fall
    // between writing the temporary and copying it into the linked file.
    FileWriter writer(file);
    ASSERT_TRUE(writer.Open());
    writer.Write(std::string(std::size_t{1} << 20, 'n'));
    test_files::FileSizeLimit limit(256 * 1024);
    ASSERT_TRUE(limit.held());
    const bool committed = writer.Commit();
    limit.Lift();
    EXPECT_FALSE(committed);
    EXPECT_EQ(writer.Result().failure, WriteFailure::kWriteFailed);
    EXPECT_EQ(writer.Result().reason, file + " could not be written (File too large); it was left as it was.");
    // A full disk would fail at any place on it, so here another place is not said to help, unlike
    // with a read-only file.
    EXPECT_FALSE(writer.Result().AnotherPlaceHelps());
    EXPECT_TRUE(ReadFile(file) == old_text) << "the old file was overwritten";
    // The unchanged size shows the file was not truncated before the copy was refused.
    EXPECT_EQ(Stat(file).st_size, static_cast<off_t>(old_text.size()));
    EXPECT_EQ(Stat(other).st_nlink, 2u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"case.gnr", "copy_of_case.gnr"}));
}

// /dev/full rejects every write with "No space left on device". A device is written directly, not
// replaced, so its message warns that it may have taken part of the text. /dev/null accepts all of
// it.
TEST(FileWriter, ADeviceTakesTheTextItselfAndStays) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no device that refuses writes";
    const WriteResult result = WriteWholeFile("/dev/full", kNew);
    EXPECT_EQ(result.failure, WriteFailure::kWriteFailed);
    EXPECT_EQ(result.reason, "/dev/full could not be written (No space left on device); what it took may be incomplete.");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(WriteWholeFile("/dev/null", kNew).ok());
}

TEST(FileWriter, AProgramKilledWhileWritingLeavesTheOldFile) {
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    // The child process opens and writes, then kills itself with SIGKILL before Commit. _exit(1)
    // is reached only if Open fails.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileWriter writer(file);
        if (writer.Open()) {
            writer.Write(std::string(std::size_t{1} << 20, 'x'));
            ::kill(::getpid(), SIGKILL);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFSIGNALED confirms the child died from the signal and did not exit normally.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(file), kOld);
    // What the killed program left is its temporary file, beside and apart from the project.
    const std::vector<std::string> names = folder.Names();
    // Exactly two names means the killed writer left its temporary file and nothing else.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".gnr-", 0), 0u) << names[0];
    EXPECT_EQ(names[1], "case.gnr");
}

TEST(FileWriter, AWriteNotCommittedLeavesNothing) {
    Folder folder;
    const std::string file = folder.Write("case.gnr", kOld);
    {
        FileWriter writer(file);
        ASSERT_TRUE(writer.Open());
        writer.Stream() << kNew;
        EXPECT_EQ(folder.Names().size(), 2u);  // the temporary beside it
    }
    EXPECT_EQ(ReadFile(file), kOld);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
    FileWriter writer(folder.File("new.txt"));
    ASSERT_TRUE(writer.Open());
    writer.Write(kNew);
    // After Abandon, Commit returns false and new.txt never appears.
    writer.Abandon();
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"case.gnr"});
}

TEST(FileWriter, TheStreamWritesNumbersWithADecimalPointWhateverTheLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    Folder folder;
    FileWriter writer(folder.File("numbers.txt"));
    ASSERT_TRUE(writer.Open());
    // 20000 lines span many buffer fills, so the comma locale must stay ignored across every
    // flush, not only the first.
    for (int i = 0; i < 20000; ++i) writer.Stream() << 0.5 << '\t' << i << '\n';  // many blocks
    EXPECT_TRUE(writer.Commit()) << writer.Result().reason;
    std::locale::global(previous);
    const std::string text = ReadFile(folder.File("numbers.txt"));
    // The first line "0.5\t0\n" is 6 bytes, followed by "0." starting the second line.
    EXPECT_EQ(text.substr(0, 8), "0.5\t0\n0.");
    // Each line is "0.5\t", the digits of i and "\n": 5 bytes plus the digits. For 0 to 19999 that
    // is 10 one-digit, 90 two-digit, 900 three-digit, 9000 four-digit and 10000 five-digit
    // numbers.
    EXPECT_EQ(text.size(), std::size_t{20000} * 5 + (10 + 90 * 2 + 900 * 3 + 9000 * 4 + 10000 * 5));
}
