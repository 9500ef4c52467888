// A command that guards unsaved work (File > Exit, the main window's close box, New Project, Open,
// a recent file), answered Yes, goes on only once the project is saved. A Save As cancelled (its
// Cancel or Escape), a failed write, or a refused write whose "another name" is then cancelled
// ends the command as the question's own Cancel does: the program runs on with the same project,
// its persons, name, path and modified mark as they were, and no open dialog comes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "core/project/case_edits.h"
#include "file_test_support.h"
#include "project_reopen.h"
#include "project_snapshot.h"
#include "resources/command_ids.h"
#include "resources/create_database_templates.h"
#include "ui/headless/driver.h"

namespace {

using ui::IDCANCEL;
using ui::IDNO;
using ui::IDYES;

constexpr char kClosing[] = "Do you want to save project before closing?";
constexpr char kCurrent[] = "Do you want to save current project?";

struct Command {
  const char* name;      // the test's name
  const char* question;  // the first question the command asks over unsaved work
  int id;                // 0: the main window's close box
};

const Command kCommands[] = {
    {"FileExit", kClosing, res::ID_EXIT},
    {"CloseBox", kClosing, 0},
    {"FileNewProject", kCurrent, res::ID_NEW_PROJECT},
    {"CtrlN", kCurrent, res::ID_NEW_PROJECT_KEY},
    {"FileOpen", kCurrent, res::ID_FILE_OPEN},
    {"RecentFile", "Do you want to save changes?", res::ID_FILE_MRU_FILE1},
};

void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }

// What the user is shown after the question's Yes, scripted.
using AfterYes = std::function<void(ui::headless::Script&)>;

class SaveFirst : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app.RecentFiles().Add(ExampleCasePath());
  }

  void AddKeepMe() { ASSERT_EQ(AddCasePerson(app.Project(), "Keep me", 1, -1, false), 0); }

  void Give(const Command& command) {
    if (command.id != 0)
      Run(command.id);
    else
      app.MainFrame()->OnCloseRequest();
  }

  // The message boxes and file dialogs shown since `from`, in order.
  std::vector<std::string> ShownSince(std::size_t from) {
    std::vector<std::string> shown;
    const auto& entries = host.transcript().Entries();
    for (std::size_t i = from; i < entries.size(); ++i) {
      if (entries[i].kind == "message") shown.push_back(entries[i].text);
      if (entries[i].kind == "file") shown.push_back(entries[i].detail.substr(0, entries[i].detail.find(',')) + " file");
    }
    return shown;
  }

  // The command answered Yes and then `after_yes`: it must stop, having shown `expected` after its
  // question, with the program running and the project untouched.
  void ExpectStops(const Command& command, const AfterYes& after_yes, const std::vector<std::string>& expected) {
    const ProjectData* object = &app.Project();
    const std::string before = WholeProjectSnapshot(app.Project());
    const std::string title = Title();
    const std::string notes = app.NotesDialog().GetNotes();
    ASSERT_TRUE(app.Project().IsModified());
    host.script().message(command.question).answer(IDYES);
    after_yes(host.script());
    const std::size_t mark = host.transcript().Entries().size();
    Give(command);
    host.Finish();
    std::vector<std::string> shown{command.question};
    shown.insert(shown.end(), expected.begin(), expected.end());
    EXPECT_EQ(ShownSince(mark), shown);  // no open dialog, no second question
    EXPECT_FALSE(host.QuitPosted());
    EXPECT_EQ(&app.Project(), object);
    EXPECT_EQ(SnapshotDifference(WholeProjectSnapshot(app.Project()), before), "");
    EXPECT_TRUE(app.Project().IsModified());
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(app.NotesDialog().GetNotes(), notes);
    EXPECT_EQ(app.RecentFiles().GetSize(), 1);
  }
};

class SaveFirstCommand : public SaveFirst, public ::testing::WithParamInterface<Command> {};

std::string CommandName(const ::testing::TestParamInfo<Command>& info) { return info.param.name; }

// The file dialog answers Cancel and Escape alike: nothing chosen.
void CancelSaveAs(ui::headless::Script& script) { script.file().cancel(); }

TEST_P(SaveFirstCommand, ASaveAsCancelledAfterYesStopsItOverAnUntitledProject) {
  AddKeepMe();
  ExpectStops(GetParam(), CancelSaveAs, {"save file"});
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_P(SaveFirstCommand, ASaveAsCancelledAfterYesStopsItOverAnOpenedFile) {
  // The example case opened: its first Save asks for a file name.
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  ASSERT_EQ(Title(), "Genarium - paternity");
  AddKeepMe();
  ExpectStops(GetParam(), CancelSaveAs, {"save file"});
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_P(SaveFirstCommand, AFailedWriteAfterYesStopsIt) {
  AddKeepMe();
  const std::string path = folder.File("no such folder/kept.gnr");
  const std::string told = "The project could not be saved to " + path + "\n" +
                           test_files::NoFolderReason(folder.File("no such folder"), "kept.gnr");
  ExpectStops(GetParam(), [&](ui::headless::Script& script) { script.file().choose(path).message(told); },
              {"save file", told});
}

INSTANTIATE_TEST_SUITE_P(EveryGuardedCommand, SaveFirstCommand, ::testing::ValuesIn(kCommands), CommandName);

// A project saved to a file that was then made read-only, and edited since.
class SaveFirstOverAReadOnlyFile : public SaveFirst {
 protected:
  void SetUp() override {
    SaveFirst::SetUp();
    AddKeepMe();
    host.script().file().choose(path);
    Run(res::ID_FILE_SAVE);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    saved = project_reopen::Reopened(path);
    ASSERT_EQ(AddCasePerson(app.Project(), "Unsaved", 0, -1, false), 0);
  }
  void TearDown() override {
    // The file on disk is what the first save wrote: no refused save touched it.
    EXPECT_EQ(SnapshotDifference(project_reopen::Reopened(path), saved), "");
    SaveFirst::TearDown();
  }
  std::vector<std::string> FolderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  const std::string path = folder.File("case.gnr");
  const std::string refusal = "The project could not be saved to " + path + "\n" + path +
                              " is read-only; it was left as it was.\nSave the project under another name?";
  std::string saved;
};

class SaveFirstCommandOverAReadOnlyFile : public SaveFirstOverAReadOnlyFile,
                                          public ::testing::WithParamInterface<Command> {};

TEST_P(SaveFirstCommandOverAReadOnlyFile, AnotherNameCancelledStopsIt) {
  ExpectStops(GetParam(), [&](ui::headless::Script& script) { script.message(refusal).answer(IDYES).file().cancel(); },
              {refusal, "save file"});
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"case.gnr"});
}

TEST_P(SaveFirstCommandOverAReadOnlyFile, AnotherNameDeclinedStopsIt) {
  ExpectStops(GetParam(), [&](ui::headless::Script& script) { script.message(refusal).answer(IDNO); }, {refusal});
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"case.gnr"});
}

INSTANTIATE_TEST_SUITE_P(EveryGuardedCommand, SaveFirstCommandOverAReadOnlyFile, ::testing::ValuesIn(kCommands),
                         CommandName);

TEST_F(SaveFirstOverAReadOnlyFile, AnotherNameThatSavesLetsTheCommandGoOn) {
  const std::string other = folder.File("case copy.gnr");
  host.script().message(kCurrent).answer(IDYES).message(refusal).answer(IDYES).file().choose(other);
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(Title(), "Genarium - Untitled");
  EXPECT_TRUE(app.Project().persons.IsEmpty());
  const auto written = project_reopen::Open(other);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->persons.GetCount(), 2);

  ASSERT_EQ(AddCasePerson(app.Project(), "Closing", 1, -1, false), 0);
  const std::string closing = folder.File("closing.gnr");
  host.script().message(kClosing).answer(IDYES).file().choose(closing);
  Run(res::ID_EXIT);
  EXPECT_TRUE(host.QuitPosted());
  EXPECT_TRUE(std::filesystem::exists(closing));
  Exit();  // asks nothing more
  host.Finish();
}

// Past the message loop nothing can keep the program running: a Yes whose save did not happen asks
// again, so the work is dropped only on a No.
TEST_F(SaveFirst, TheLastQuestionAsksAgainUntilSavedOrAnsweredNo) {
  AddKeepMe();
  const std::string missing = folder.File("no such folder/kept.gnr");
  const std::string kept = folder.File("kept.gnr");
  host.script()
      .message(kClosing).answer(IDYES).file().cancel()
      .message(kClosing).answer(IDYES).file().choose(missing)
      .message("The project could not be saved to " + missing + "\n" +
               test_files::NoFolderReason(folder.File("no such folder"), "kept.gnr"))
      .answer(ui::IDOK)
      .message(kClosing).answer(IDYES).file().choose(kept);
  Exit();
  host.Finish();
  const auto reopened = project_reopen::Open(kept);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->persons.GetCount(), 1);
}

TEST_F(SaveFirst, TheLastQuestionAnsweredNoAfterACancelledSaveAsEnds) {
  AddKeepMe();
  host.script().message(kClosing).answer(IDYES).file().cancel().message(kClosing).answer(IDNO);
  Exit();
  host.Finish();
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Create database replaces the project: Yes at its save question with the Save As cancelled keeps
// the project, and the window stays open with its counts.
TEST_F(SaveFirst, CreateDatabaseWithTheSaveAsCancelledKeepsTheProject) {
  AddKeepMe();
  const std::string table = folder.Write("samples.txt", "id\tD8S1179 1\tD8S1179 2\nA\t12\t14\nB\t14\t14\n");
  const std::string before = WholeProjectSnapshot(app.Project());
  host.script().dialog("Create database", [&](ui::headless::Driver& d) {
    host.script().file().choose(table);
    d.click(res::IDC_CDB_IMPORT);
    host.script()
        .message("This will replace the open project by a new project holding only the new database, continue?")
        .answer(IDYES)
        .message(kCurrent)
        .answer(IDYES)
        .file()
        .cancel();
    d.click(res::IDC_CDB_CREATE);
    EXPECT_FALSE(d.ended());
    d.close();
  });
  Run(res::ID_CREATE_DATABASE);
  host.Finish();
  EXPECT_EQ(SnapshotDifference(WholeProjectSnapshot(app.Project()), before), "");
  EXPECT_EQ(Title(), "Genarium - Untitled");
}

}  // namespace
