// Saving a project keeps the file what it was: its mode and owner, its links and every name it has;
// a read-only file or a folder that takes no new file is refused in words with nothing changed; and
// after every save, refused or done, opening the file gives the project the save was meant to keep.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/project/project_data.h"
#include "io/project_file/project_file_reader.h"
#include "io/project_file/project_file_writer.h"
#include "file_test_support.h"
#include "other_user.h"
#include "project_reopen.h"
#include "project_snapshot.h"
#include "ui/headless/headless_host.h"

namespace fs = std::filesystem;
using project_reopen::Open;
using project_reopen::Reopened;

namespace {

using Folder = test_files::ScratchFolder;

// Resolves a shipped example by going two folders up from the folder named by GENARIUM_FIXTURES
// and then into examples, so it finds the file only while that layout holds.
std::string ExamplePath(const char* name) { return std::string(GENARIUM_FIXTURES) + "/../../examples/" + name; }

// Keeps the permission bits together with the setuid, setgid and sticky bits (07777); a failed
// stat gives 0, so a missing file fails any mode check such as 0600.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The DVI example, and what opening it after a plain save gives; the old file a save replaces is
// the paternity example.
struct Saved {
    // The project every test saves; each Saved opens its own copy from dvi.gnr.
    std::unique_ptr<ProjectData> project = Open(ExamplePath("dvi.gnr"));
    std::string old_file = ExamplePath("paternity.gnr");
    // The text that reopening a plainly saved file gives; tests compare reopened texts rather than
    // bytes, so any file that opens as the same project passes.
    std::string expected;
    // What reopening the untouched paternity example gives: the state a refused or failed save
    // must leave behind.
    std::string old_expected;
    Saved() {
        // This scratch folder is gone once the constructor ends; only the two reopened texts are
        // kept.
        Folder plain;
        // 0 is a completed save; the tests below treat -2 as a refusal that leaves the target
        // untouched.
        EXPECT_EQ(WriteProjectFile(*project, plain.File("plain.gnr")), 0);
        expected = Reopened(plain.File("plain.gnr"));
        old_expected = Reopened(old_file);
    }
    // Overwrites whatever is already at path; the copy's mode comes from copy_file, so tests that
    // need a particular mode set it with chmod afterwards.
    void PutOldFile(const std::string& path) const { fs::copy_file(old_file, path, fs::copy_options::overwrite_existing); }
};

}  // namespace

TEST(ProjectFileSave, APrivateProjectStaysPrivate) {
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    const std::string file = folder.File("case.gnr");
    saved.PutOldFile(file);
    // Owner read and write only; the save has to carry these bits over to the saved file rather
    // than give it a default mode.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(WriteProjectFile(*saved.project, file), 0);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(SnapshotDifference(Reopened(file), saved.expected), "");
    // One entry: the save left nothing beside the file.
    EXPECT_EQ(folder.Count(), 1u);
    host.Finish();
}

TEST(ProjectFileSave, AnotherUsersProjectSavedByTheAdministratorStaysTheirs) {
    // Giving a file to another owner with chown needs administrator rights, so without them the
    // test is skipped.
    if (!other_user::IsAdministrator()) GTEST_SKIP() << "only the administrator can give a file to another user";
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    const std::string file = folder.File("case.gnr");
    saved.PutOldFile(file);
    ASSERT_EQ(::chown(file.c_str(), other_user::kNobody, other_user::kNobodyGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    EXPECT_EQ(WriteProjectFile(*saved.project, file), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, other_user::kNobody);
    EXPECT_EQ(st.st_gid, other_user::kNobodyGroup);
    // The group write bit of 0660 must survive the save too, not only the owner.
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(SnapshotDifference(Reopened(file), saved.expected), "");
    host.Finish();
}

TEST(ProjectFileSave, AProjectOpenedThroughALinkIsSavedIntoTheFileItNames) {
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    fs::create_directories(folder.path() / "cases");
    const std::string real = folder.File("cases/real_case.gnr");
    saved.PutOldFile(real);
    const std::string link = folder.File("link.gnr");
    // The link target is relative, so it resolves against the folder that holds link.gnr and names
    // cases/real_case.gnr.
    fs::create_symlink("cases/real_case.gnr", link);
    EXPECT_EQ(WriteProjectFile(*saved.project, link), 0);
    // The name opened stays a link; a save that put a plain file in its place would cut it off
    // from the real file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(SnapshotDifference(Reopened(real), saved.expected), "");
    EXPECT_EQ(SnapshotDifference(Reopened(link), saved.expected), "");
    // The two entries are link.gnr and the cases folder; the next check shows cases holds nothing
    // but the real file.
    EXPECT_EQ(folder.Count(), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "cases"), fs::directory_iterator()), 1);
    host.Finish();
}

TEST(ProjectFileSave, AProjectWithASecondNameShowsTheSavedCaseUnderBoth) {
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    const std::string file = folder.File("case.gnr");
    saved.PutOldFile(file);
    const std::string second = folder.File("case_copy.gnr");
    // A second name for the same file; both names share one inode.
    ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
    EXPECT_EQ(WriteProjectFile(*saved.project, file), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // A link count of 2 shows the new contents went into the shared inode; a new file put under
    // the first name would leave the count at 1 and the second name on the old project.
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(SnapshotDifference(Reopened(file), saved.expected), "");
    EXPECT_EQ(SnapshotDifference(Reopened(second), saved.expected), "");
    EXPECT_EQ(folder.Count(), 2u);
    host.Finish();
}

TEST(ProjectFileSave, AReadOnlyProjectIsRefusedAndStaysAsItWas) {
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    const std::string file = folder.File("case.gnr");
    saved.PutOldFile(file);
    // Read-only for everyone, owner included.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    std::string why;
    // The refusal reason is passed back through why only when a pointer is given.
    EXPECT_EQ(WriteProjectFile(*saved.project, file, &why), -2);
    EXPECT_EQ(why, file + " is read-only; it was left as it was.");
    EXPECT_EQ(ModeOf(file), 0444u);
    // A refused save must leave the old project, not the new one.
    EXPECT_EQ(SnapshotDifference(Reopened(file), saved.old_expected), "");
    EXPECT_EQ(folder.Count(), 1u);
    host.Finish();
}

TEST(ProjectFileSave, AWritableProjectInAFolderTheUserCannotWriteIsRefusedInWords) {
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    const std::string file = folder.File("case.gnr");
    saved.PutOldFile(file);
    // An administrator is not held back by folder permissions, so in that case the file is given
    // to kNobody instead; otherwise the folder is made read-and-enter only (0555) for the current
    // user.
    if (other_user::IsAdministrator()) {
        ASSERT_EQ(::chown(file.c_str(), other_user::kNobody, other_user::kNobodyGroup), 0);
    } else {
        ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    }
    const std::string shown = folder.path().string();
    // The lambda returns an empty string on success or words saying what went wrong, so one check
    // outside Run reports the outcome.
    const std::string complaint = other_user::Run([&] {
        std::string why;
        if (WriteProjectFile(*saved.project, file, &why) != -2) return std::string("the save was not refused");
        // The folder is named by its full path and the file by its bare name.
        const std::string expected = "The folder " + shown +
                                     " does not allow new files (Permission denied), so case.gnr cannot be saved "
                                     "safely there: its new contents are written whole beside it before they take "
                                     "its place. case.gnr was left as it was.";
        return why == expected ? std::string() : "the words: " + why;
    });
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(SnapshotDifference(Reopened(file), saved.old_expected), "");
    EXPECT_EQ(folder.Count(), 1u);
    host.Finish();
}

// A name of 80 three-byte characters and ".gnr" (244 bytes) and one of the longest the system allows
// (255 bytes): saved, new or over an old project, and opened again.
TEST(ProjectFileSave, AProjectWithTheLongestNameIsSaved) {
    ui::headless::HeadlessHost host;
    Saved saved;
    std::string wide;
    // Eighty copies of one three-byte sequence give 240 bytes; with ".gnr" the name is 244 bytes.
    for (int i = 0; i < 80; ++i) wide += "\xe6\xa1\x88";
    // 251 bytes plus ".gnr" make 255.
    for (const std::string& name : {wide + ".gnr", std::string(251, 'c') + ".gnr"}) {
        for (const bool over_old : {false, true}) {
            // Labels each round, for example "255 bytes, new", so a failure shows which name and
            // which start it came from.
            SCOPED_TRACE(std::to_string(name.size()) + (over_old ? " bytes, over an old project" : " bytes, new"));
            Folder folder;
            const std::string file = folder.File(name);
            // When over_old is false nothing exists under the name before the save.
            if (over_old) saved.PutOldFile(file);
            std::string why;
            // Streams the reason into the failure message if the save is refused.
            EXPECT_EQ(WriteProjectFile(*saved.project, file, &why), 0) << why;
            EXPECT_EQ(SnapshotDifference(Reopened(file), saved.expected), "");
            // No extra entry remains in the folder, even at the longest name.
            EXPECT_EQ(folder.Count(), 1u);
        }
    }
    host.Finish();
}

// The administrator's project, writable by all, in a folder all may add to where only a file's
// owner may replace it: a colleague's save goes into the file, which stays the administrator's.
TEST(ProjectFileSave, AColleaguesSaveInAStickySharedFolderGoesIntoTheFile) {
    // Saving as a colleague needs switching users, which only the administrator may do.
    if (!other_user::IsAdministrator()) GTEST_SKIP() << "only the administrator can save as a colleague";
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    // 01777 lets everyone add entries, while the sticky bit lets only an entry's owner remove or
    // rename it.
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
    const std::string file = folder.File("case.gnr");
    saved.PutOldFile(file);
    // Writable by everyone, so the colleague may change the contents but not replace the file.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    const std::string complaint = other_user::Run([&] {
        std::string why;
        return WriteProjectFile(*saved.project, file, &why) == 0 ? std::string() : "not saved: " + why;
    });
    EXPECT_EQ(complaint, "");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Still owned by uid 0, the administrator.
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(SnapshotDifference(Reopened(file), saved.expected), "");
    EXPECT_EQ(folder.Count(), 1u);
    host.Finish();
}

TEST(ProjectFileSave, ADanglingLinkBesideTheProjectIsNotFollowed) {
    ui::headless::HeadlessHost host;
    Saved saved;
    Folder folder;
    const std::string file = folder.File("case.gnr");
    saved.PutOldFile(file);
    // A dangling link under the file's name plus ".saving", pointing at elsewhere.gnr, which does
    // not exist.
    fs::create_symlink(folder.File("elsewhere.gnr"), file + ".saving");
    EXPECT_EQ(WriteProjectFile(*saved.project, file), 0);
    EXPECT_FALSE(fs::is_symlink(file));
    // Had the save written through the link, elsewhere.gnr would now exist.
    EXPECT_FALSE(fs::exists(folder.File("elsewhere.gnr")));
    // The link is left where it was.
    EXPECT_TRUE(fs::is_symlink(file + ".saving"));
    EXPECT_EQ(SnapshotDifference(Reopened(file), saved.expected), "");
    host.Finish();
}

// The saves that fail part-way or cannot start lose nothing: the old file opens as it did.
TEST(ProjectFileSave, AFailedSaveLeavesTheOldProjectAsItWas) {
    ui::headless::HeadlessHost host;
    Saved saved;
    struct FaultCase {
        const char* what;
        std::function<void(const std::string& file)> save;  // must fail, or end the process doing it
    };
    // Lowers only the soft file-size limit for the length of body and then restores the old
    // limits; the hard limit is kept, so raising the soft limit back is allowed.
    const auto limited = [](rlim_t bytes, auto&& body) {
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        body();
        setrlimit(RLIMIT_FSIZE, &previous);
    };
    const FaultCase cases[] = {
        {"the disk fills up",
         [&](const std::string& file) {
             // With SIGXFSZ ignored, a write past the limit fails with "File too large" instead of
             // ending the process; the old handler is put back afterwards.
             const auto handler = std::signal(SIGXFSZ, SIG_IGN);
             std::string why;
             // 16 * 1024 = 16384 bytes at most per file.
             limited(16 * 1024, [&] { EXPECT_EQ(WriteProjectFile(*saved.project, file, &why), -2); });
             std::signal(SIGXFSZ, handler);
             EXPECT_EQ(why, file + " could not be written (File too large); it was left as it was.");
         }},
        {"the program is killed while saving",
         [&](const std::string& file) {
             // The child saves and is expected to die partway through; the parent only waits and
             // checks how it ended.
             const pid_t child = ::fork();
             ASSERT_GE(child, 0);
             if (child == 0) {
                 // Going past the limit kills the process in the middle of a write.
                 std::signal(SIGXFSZ, SIG_DFL);
                 // A zero core limit keeps the killed child from leaving a core file behind.
                 rlimit no_core{0, 0};
                 setrlimit(RLIMIT_CORE, &no_core);
                 limited(16 * 1024, [&] { WriteProjectFile(*saved.project, file); });
                 ::_exit(0);
             }
             int status = 0;
             ASSERT_EQ(::waitpid(child, &status, 0), child);
             // True only if the child died by a signal; reaching _exit(0) means the save never hit
             // the limit, and the check fails.
             EXPECT_TRUE(WIFSIGNALED(status));
         }},
        {"the file is read-only",
         [&](const std::string& file) {
             ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
             EXPECT_EQ(WriteProjectFile(*saved.project, file), -2);
         }},
    };
    // Each case gets a fresh folder and a fresh copy of the old file, so one case cannot affect
    // the next.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        const std::string file = folder.File("case.gnr");
        saved.PutOldFile(file);
        c.save(file);
        // After any of the three faults, including a killed save, the file must still open as the
        // old project.
        EXPECT_EQ(SnapshotDifference(Reopened(file), saved.old_expected), "");
    }
    // A folder where the file should be: refused, and the folder stays.
    Folder folder;
    // A folder takes the file's name, so there is nothing to replace.
    fs::create_directories(folder.path() / "case.gnr");
    std::string why;
    EXPECT_EQ(WriteProjectFile(*saved.project, folder.File("case.gnr"), &why), -2);
    EXPECT_EQ(why, folder.File("case.gnr") + " is a folder, not a file; nothing was written.");
    EXPECT_TRUE(fs::is_directory(folder.path() / "case.gnr"));
    // Only the folder itself remains; no file was created beside it.
    EXPECT_EQ(folder.Count(), 1u);
    host.Finish();
}
