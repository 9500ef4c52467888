// The project has one name, read by the title, the case windows and the default file names, and
// a project that was just saved has nothing left to ask about.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_test_support.h"
#include "resources/command_ids.h"
#include "resources/pedigree_templates.h"
#include "resources/shell_ids.h"

namespace {

using ui::IDNO;
using ui::IDYES;
using ui::headless::Driver;

class ProjectNameTest : public AppTest {
 protected:
  // The name as every window shows it: the title, the pedigrees window, the case notes.
  void ExpectNameEverywhere(const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(app.Project().GetName(), name);
    EXPECT_EQ(Title(), "Genarium - " + name);
    host.script().dialog("Pedigrees", [&](Driver& d) {
      EXPECT_EQ(d.text(res::IDC_PEDS_PROJECT_NAME), "Project name: " + name);
      d.close();
    });
    Run(res::ID_PEDIGREES);
    host.script().dialog("Case notes", [&](Driver& d) {
      EXPECT_EQ(d.text(res::IDC_NOTES_PROJECT_NAME), name);
      d.click(res::IDC_NOTES_CANCEL);
    });
    Run(res::ID_CASE_NOTES);
  }
  // The name the next save dialog proposes.
  std::string ProposedName() {
    std::string detail;
    for (const auto& entry : host.transcript().Entries())
      if (entry.kind == "file") detail = entry.detail;
    return detail;
  }
};

TEST_F(ProjectNameTest, OneNameAfterNewSaveSaveAsAndOpen) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  ExpectNameEverywhere("paternity");

  // The first save of a project that has no file yet: the file's name becomes the project's.
  host.script().file().choose(folder.File("newcase.gnr"));
  Run(res::ID_FILE_SAVE);
  EXPECT_EQ(ProposedName(), "save, proposed paternity");
  ExpectNameEverywhere("newcase");

  host.script().file().choose(folder.File("second.gnr"));
  Run(res::ID_FILE_SAVE_AS);
  EXPECT_EQ(ProposedName(), "save, proposed newcase");
  ExpectNameEverywhere("second");

  Run(res::ID_NEW_PROJECT);  // just saved: no question
  ExpectNameEverywhere("Untitled");

  host.script().file().choose(folder.File("newcase.gnr"));
  Run(res::ID_FILE_OPEN);
  ExpectNameEverywhere("newcase");
  host.Finish();
}

TEST_F(ProjectNameTest, ASavedProjectIsNoLongerModified) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  app.Project().SetModified();
  host.script().file().choose(folder.File("saved.gnr"));
  Run(res::ID_FILE_SAVE_AS);
  EXPECT_FALSE(app.Project().IsModified());
  // Open asks nothing now: the work is on disk.
  host.script().file().choose(folder.File("saved.gnr"));
  Run(res::ID_FILE_OPEN);
  app.Project().SetModified();
  host.script().file().choose(folder.File("saved.gnr"));
  host.script().message("saved.gnr already exists.\nDo you want to replace it?").expect_caption("Confirm Save As").answer(IDYES);
  Run(res::ID_FILE_SAVE);  // an opened project is saved under a name chosen anew
  EXPECT_FALSE(app.Project().IsModified());
  app.Project().SetModified();
  Run(res::ID_FILE_SAVE);  // now it has one: no dialog
  EXPECT_FALSE(app.Project().IsModified());
  Run(res::ID_NEW_PROJECT);
  host.Finish();
}

TEST_F(ProjectNameTest, SavingFromTheCalculateQuestionRenamesEveryWindow) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  host.script().dialog("Pedigrees", [&](Driver& d) {
    host.script().message("Save project before calculations?").answer(IDYES);
    host.script().file().choose(folder.File("calculated.gnr"));
    d.click(res::IDC_PEDS_CALCULATE);
    EXPECT_EQ(d.text(res::IDC_PEDS_PROJECT_NAME), "Project name: calculated");
    d.close();
  });
  Run(res::ID_PEDIGREES);
  ExpectNameEverywhere("calculated");
  EXPECT_TRUE(std::filesystem::exists(folder.File("calculated.gnr")));
  host.Finish();
}

}  // namespace
