// Every way of opening a project file gives the same project: File > Open, the file named on the
// command line (or handed over by the file manager) and the recent-files list. Each gives the mode the
// file gives, so that Save writes the file that was opened, without a question.

#include <gtest/gtest.h>

#include <string>

#include "app/example_test_support.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_scope.h"
#include "project_snapshot.h"

namespace {

using example_test::ExamplePath;
using example_test::ReadText;

enum class Door { kMenu, kCommandLine, kRecentFile };

const char* DoorName(Door door) {
  switch (door) {
    case Door::kMenu: return "File > Open";
    case Door::kCommandLine: return "the command line";
    case Door::kRecentFile: return "the recent files";
  }
  return "";
}

// The mode the file's third line gives: its mark after the version.
int ModeOfFile(const std::string& text) {
  if (text.find("3.1.9.2 (DVI)\n") != std::string::npos) return 2;
  if (text.find("3.1.9.2 (FS)\n") != std::string::npos) return 3;
  return 1;
}

class OpenDoors : public AppTest {
 protected:
  void OpenBy(Door door, const std::string& path) {
    switch (door) {
      case Door::kMenu:
        host.script().file().choose(path);
        Run(res::ID_FILE_OPEN);
        break;
      case Door::kCommandLine:
        EXPECT_EQ(app.OpenProjectPath(path), 1);
        break;
      case Door::kRecentFile:
        app.RecentFiles().Add(path);
        Run(res::ID_FILE_MRU_FILE1);
        break;
    }
  }
};

TEST_F(OpenDoors, EachExampleOpensAsOneProjectThatSavesItselfWithoutAQuestion) {
  for (const char* name : {"paternity.gnr", "blind_search.gnr", "dvi.gnr", "familial_search.gnr", "missing_person.gnr"}) {
    const std::string text = ReadText(ExamplePath(name));
    std::string first;
    for (Door door : {Door::kMenu, Door::kCommandLine, Door::kRecentFile}) {
      SCOPED_TRACE(std::string(name) + " by " + DoorName(door));
      OpenBy(door, ExamplePath(name));
      const ProjectData& project = app.Project();
      EXPECT_EQ(project.GetMode(), ModeOfFile(text));
      EXPECT_EQ(Title(), "Genarium - " + std::string(name).substr(0, std::string(name).size() - 4));
      const std::string snapshot = WholeProjectSnapshot(project);
      if (first.empty()) first = snapshot;
      EXPECT_EQ(snapshot, first);
      EXPECT_EQ(LeftOutOfProjectFileQuestion(project), "");

      // Save asks for a name and nothing else, and writes the file that was opened.
      const std::string saved = folder.File(std::string(DoorName(door)).substr(0, 8) + " " + name);
      host.script().file().choose(saved);
      Run(res::ID_FILE_SAVE);
      host.Finish();
      EXPECT_EQ(ReadText(saved), text);
      EXPECT_FALSE(app.Project().IsModified());
    }
  }
}

// The command line kept a familial-search file's persons but not its mode: Save then left out the
// whole database. Opened there, the file saves with its database.
TEST_F(OpenDoors, AFamilialSearchFileFromTheCommandLineKeepsItsDatabase) {
  ASSERT_EQ(app.OpenProjectPath(ExamplePath("familial_search.gnr")), 1);
  const int database = app.Project().fs_database.GetCount();
  ASSERT_GT(database, 0);
  EXPECT_EQ(app.Project().GetMode(), 3);
  const std::string saved = folder.File("familial.gnr");
  host.script().file().choose(saved);
  Run(res::ID_FILE_SAVE);
  host.script().file().choose(saved);
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(app.Project().fs_database.GetCount(), database);
  host.Finish();
}

}  // namespace
