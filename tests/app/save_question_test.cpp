// The questions that guard unsaved work (File > Exit and the main window's close box, New Project,
// Open, a recent file) offer Cancel, and Cancel, Escape or the question's own close box leave the
// program running with the whole project as it was.

#include <gtest/gtest.h>

#include <string>

#include "app/app_test_support.h"
#include "core/project/case_edits.h"
#include "project_snapshot.h"
#include "resources/command_ids.h"

namespace {

class SaveQuestions : public AppTest {
 protected:
  void Modify() {
    ASSERT_EQ(AddCasePerson(app.Project(), "Unsaved", 1, -1, false), 0);
    app.Project().SetName("Smith");
    app.SetTitleName("Smith");
  }
};

TEST_F(SaveQuestions, CancelAndEscapeAtEveryGuardingQuestionKeepTheProject) {
  app.RecentFiles().Add(ExampleCasePath());
  struct Row {
    const char* what;
    const char* question;
    int command;  // 0: the main window's close box
  };
  const Row rows[] = {
      {"File > Exit", "Do you want to save project before closing?", res::ID_EXIT},
      {"the close box", "Do you want to save project before closing?", 0},
      {"New Project", "Do you want to save current project?", res::ID_NEW_PROJECT},
      {"Open", "Do you want to save current project?", res::ID_FILE_OPEN},
      {"a recent file", "Do you want to save changes?", res::ID_FILE_MRU_FILE1},
  };
  Modify();
  const std::string before = WholeProjectSnapshot(app.Project());
  for (const Row& row : rows) {
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (escape ? ", Escape" : ", Cancel"));
      if (escape)
        host.script().message(row.question).escape();
      else
        host.script().message(row.question).answer(ui::IDCANCEL);
      if (row.command != 0)
        Run(row.command);
      else
        app.MainFrame()->OnCloseRequest();
      host.Finish();
      EXPECT_FALSE(host.QuitPosted());
      EXPECT_EQ(WholeProjectSnapshot(app.Project()), before);
      EXPECT_EQ(Title(), "Genarium - Smith");
      EXPECT_TRUE(app.Project().IsModified());
    }
  }
}

TEST_F(SaveQuestions, ExitAnsweredNoStillEnds) {
  Modify();
  host.script().message("Do you want to save project before closing?").answer(ui::IDNO);
  app.MainFrame()->OnCloseRequest();
  EXPECT_TRUE(host.QuitPosted());
  Exit();  // asks nothing more
  host.Finish();
}

TEST_F(SaveQuestions, ARecentFileAnsweredNoGoesOnToNewProjectsQuestion) {
  app.RecentFiles().Add(ExampleCasePath());
  Modify();
  host.script().message("Do you want to save changes?").answer(ui::IDNO);
  host.script().message("Do you want to save current project?").escape();
  Run(res::ID_FILE_MRU_FILE1);
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_EQ(Title(), "Genarium - Smith");
  host.Finish();
}

}  // namespace
