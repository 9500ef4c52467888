// File > Save where the file may not be replaced: a read-only project, or a writable one in a folder
// that takes no new file. The user is told why in words, is offered another name, and nothing changes
// until one is given; the project then takes the new file as its own.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <string>

#include "app/app_test_support.h"
#include "core/project/case_edits.h"
#include "other_user.h"
#include "project_reopen.h"
#include "project_snapshot.h"
#include "resources/command_ids.h"

namespace {

namespace fs = std::filesystem;
using project_reopen::AsSaved;
using project_reopen::Reopened;
using ui::IDNO;
using ui::IDYES;

// Gives the case one more person so the project holds an unsaved change. The ASSERT returns from
// this helper only; the test goes on with the failure recorded.
void Edit(ProjectData& project) { ASSERT_EQ(AddCasePerson(project, "Edited", 1, -1, false), 0); }

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    // Keeps the permission and special bits, so a file made read-only below reads as 0444. A
    // failed stat gives 0, which fails any mode check.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string Refusal(const std::string& path, const std::string& reason) {
    // The three-line question a refused save shows: where the save failed, the reason, then the
    // offer of another name.
    return "The project could not be saved to " + path + "\n" + reason + "\nSave the project under another name?";
}

}  // namespace

TEST_F(AppTest, SavingOverAReadOnlyProjectOffersAnotherNameAndChangesNothingTillOneIsGiven) {
    const std::string path = folder.File("case.gnr");
    host.script().file().choose(ExampleCasePath());
    Run(res::ID_FILE_OPEN);
    host.script().file().choose(path);
    Run(res::ID_FILE_SAVE_AS);
    // Snapshot of the file that Save As wrote, taken before chmod makes it read-only. Later
    // snapshots of this path must not differ from it.
    const std::string before = Reopened(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    Edit(app.Project());

    const std::string refusal = Refusal(path, path + " is read-only; it was left as it was.");
    // No must leave everything as it was: the project still modified and at its old path, and the
    // file's contents and mode unchanged.
    host.script().message(refusal).answer(IDNO);
    Run(res::ID_FILE_SAVE);
    EXPECT_TRUE(app.Project().IsModified());
    EXPECT_EQ(app.Project().GetFilePath(), path);
    EXPECT_EQ(SnapshotDifference(Reopened(path), before), "");
    EXPECT_EQ(ModeOf(path), 0444u);

    const std::string other = folder.File("case copy.gnr");
    // Yes opens the file chooser, which is given the new name. The project takes that path, and
    // its title drops the folder and the .gnr extension.
    host.script().message(refusal).answer(IDYES).file().choose(other);
    Run(res::ID_FILE_SAVE);
    EXPECT_FALSE(app.Project().IsModified());
    EXPECT_EQ(app.Project().GetFilePath(), other);
    EXPECT_EQ(Title(), "Genarium - case copy");
    EXPECT_EQ(SnapshotDifference(Reopened(other), AsSaved(app.Project())), "");
    EXPECT_EQ(SnapshotDifference(Reopened(path), before), "");
    EXPECT_EQ(ModeOf(path), 0444u);
    host.Finish();
}

TEST_F(AppTest, AWritableProjectInAFolderThatTakesNoNewFileIsRefusedInWordsNamingTheFolder) {
    fs::create_directories(folder.path() / "closed");
    fs::create_directories(folder.path() / "open");
    fs::permissions(folder.path() / "open", fs::perms(0777));
    const std::string path = folder.File("closed/case.gnr");
    const std::string other = folder.File("open/case.gnr");
    host.script().file().choose(ExampleCasePath());
    Run(res::ID_FILE_OPEN);
    host.script().file().choose(path);
    Run(res::ID_FILE_SAVE_AS);
    const std::string before = Reopened(path);
    // Folder permission bits do not stop an administrator's write. There, the file is handed to
    // the other user, who may write the file but not add to its folder. For anyone else, the
    // folder itself is made read-only.
    if (other_user::IsAdministrator()) {
        // The file is the other user's to write; its folder is not.
        ASSERT_EQ(::chown(path.c_str(), other_user::kNobody, other_user::kNobodyGroup), 0);
    } else {
        fs::permissions(folder.path() / "closed", fs::perms(0555));
    }
    Edit(app.Project());
    // A writable file is still refused here because the new contents are first written as a new
    // file beside it, and the folder takes no new file.
    const std::string refusal =
        Refusal(path, "The folder " + folder.File("closed") +
                          " does not allow new files (Permission denied), so case.gnr cannot be saved safely there: "
                          "its new contents are written whole beside it before they take its place. case.gnr was "
                          "left as it was.");

    // Each failure inside the lambda, a thrown exception included, comes back as text and ends it.
    // The single EXPECT below reports that text.
    const std::string complaint = other_user::Run([&]() -> std::string {
        try {
            host.script().message(refusal).answer(IDNO);
            Run(res::ID_FILE_SAVE);
            if (!app.Project().IsModified()) return "No was taken for a save";
            if (Reopened(path) != before) return "the refused file changed";
            host.script().message(refusal).answer(IDYES).file().choose(other);
            Run(res::ID_FILE_SAVE);
            if (app.Project().GetFilePath() != other) return "the project did not take the new file";
            if (app.Project().IsModified()) return "the saved project is still marked modified";
            host.Finish();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    });
    EXPECT_EQ(complaint, "");
    // Undoes the 0555 of the non-administrator branch before the files are read for the last
    // checks.
    fs::permissions(folder.path() / "closed", fs::perms(0755));
    EXPECT_EQ(SnapshotDifference(Reopened(path), before), "");
    EXPECT_EQ(SnapshotDifference(Reopened(other), AsSaved(app.Project())), "");
}
