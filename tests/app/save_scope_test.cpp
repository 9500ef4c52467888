// Saving a project whose file would leave out data it holds (a DVI-mode file holds neither the
// case nor the familial-search database): the save asks first, naming what would be lost, and No
// saves nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_test_support.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_scope.h"
#include "project_snapshot.h"
#include "resources/case_templates.h"
#include "resources/command_ids.h"
#include "ui/headless/driver.h"

namespace {

using ui::IDNO;
using ui::IDYES;

// A project in DVI mode that also holds a case and a familial-search database: its file would
// hold neither.
void MakeDviProjectWithACase(ProjectData& project) {
  ASSERT_EQ(AddCasePerson(project, "Mother", 0, -1, false), 0);
  ASSERT_EQ(AddCasePerson(project, "Child", 1, -1, false), 0);
  project.unidentified_persons.Append(std::make_unique<PersonRecord>("Body 1"));
  project.reference_families.Append(std::make_unique<ReferenceFamily>("Smith"));
  project.fs_database.Append(std::make_unique<PersonRecord>("Candidate"));
  project.SetMode(2);
}

constexpr char kDviSaveQuestion[] =
    "The project is in DVI mode; a project file saved now will not hold:\n"
    "- the 2 case persons\n"
    "- the familial-search database (1 person)\n"
    "They will be missing, or given back as said, when the file is opened again. Save anyway?";

TEST_F(AppTest, SaveThatWouldLoseDataAsksAndNoSavesNothing) {
  MakeDviProjectWithACase(app.Project());
  const std::string before = WholeProjectSnapshot(app.Project());
  for (int command : {res::ID_FILE_SAVE, res::ID_FILE_SAVE_AS}) {
    host.script().message(kDviSaveQuestion).expect_caption("Warning").answer(IDNO);
    Run(command);
    EXPECT_EQ(WholeProjectSnapshot(app.Project()), before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  }
  // No at New Project's save question keeps the project: nothing is discarded unsaved.
  host.script()
      .message("Do you want to save current project?")
      .answer(IDYES)
      .message(kDviSaveQuestion)
      .answer(IDNO);
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(WholeProjectSnapshot(app.Project()), before);

  const std::string path = folder.File("dvi.gnr");
  host.script().message(kDviSaveQuestion).answer(IDYES).file().choose(path);
  Run(res::ID_FILE_SAVE);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(app.Project().GetFilePath(), path);
  host.Finish();
}

TEST_F(AppTest, SaveThatLosesNothingAsksNothing) {
  MakeDviProjectWithACase(app.Project());
  app.Project().SetMode(1);  // a case file: the DVI data and the familial database are left out
  EXPECT_EQ(DataLeftOutOfProjectFile(app.Project()),
            (std::vector<std::string>{"the 1 unidentified person", "the 1 reference family",
                                      "the familial-search database (1 person)"}));
  ProjectData plain;
  // The direct-match settings every project of the program starts with, and a file opens with.
  plain.GetParameters()->typing_error = 0.001;
  plain.GetParameters()->dropout = 0.1;
  plain.GetParameters()->drop_in = 0.01;
  ASSERT_EQ(AddCasePerson(plain, "Mother", 0, -1, false), 0);
  for (int mode : {0, 1}) {
    plain.SetMode(mode);
    EXPECT_TRUE(DataLeftOutOfProjectFile(plain).empty());
  }
  plain.fs_profiles.Append(std::make_unique<PersonRecord>("Profile"));
  plain.SetMode(3);
  EXPECT_TRUE(DataLeftOutOfProjectFile(plain).empty());
  plain.SetMode(2);
  EXPECT_EQ(DataLeftOutOfProjectFile(plain),
            (std::vector<std::string>{"the 1 case person", "the 1 familial-search reference profile"}));
}

// File > Advanced's typing error, dropout and drop-in have no place in a project file, which opens
// with the defaults: a save names settings that differ, and the file indeed opens with the others.
TEST_F(AppTest, SaveNamesDirectMatchSettingsThatTheFileWillNotGiveBack) {
  ASSERT_EQ(AddCasePerson(app.Project(), "Mother", 0, -1, false), 0);
  EXPECT_TRUE(DataLeftOutOfProjectFile(app.Project()).empty());  // the program's own defaults
  app.Project().GetParameters()->typing_error = 0.002;
  app.Project().GetParameters()->drop_in = 0.05;
  const std::string question =
      "A project file saved now will not hold:\n"
      "- File > Advanced's typing error 0.002, dropout probability 0.1 and dropin parameter 0.05 (opening the "
      "file gives 0.001, 0.1 and 0.01)\n"
      "They will be missing, or given back as said, when the file is opened again. Save anyway?";
  host.script().message(question).expect_caption("Warning").answer(IDNO);
  Run(res::ID_FILE_SAVE);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  // With data the mode leaves out, the settings are one more item of the list.
  app.Project().unidentified_persons.Append(std::make_unique<PersonRecord>("Body 1"));
  app.Project().SetMode(1);
  EXPECT_EQ(LeftOutOfProjectFileQuestion(app.Project()).find("The project is in casework mode; a project file "
                                                             "saved now will not hold:\n- the 1 unidentified person\n"
                                                             "- File > Advanced's typing error 0.002"),
            0u);
  app.Project().unidentified_persons.RemoveAll();

  const std::string path = folder.File("case.gnr");
  ASSERT_NO_FATAL_FAILURE(SaveAnsweringYesAndReopen(question, path));
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_EQ(app.Project().GetParameters()->typing_error, 0.001);
  EXPECT_EQ(app.Project().GetParameters()->drop_in, 0.01);
  host.Finish();
}

// File > Advanced's Quick search has no place in a project file either, and it changes what the
// DVI search lists: a save with it unticked names it in the same question as the direct-match
// settings, and the file indeed opens with it ticked again.
TEST_F(AppTest, SaveNamesAnUntickedQuickSearchWithTheOtherSettings) {
  ASSERT_EQ(AddCasePerson(app.Project(), "Mother", 0, -1, false), 0);
  ASSERT_TRUE(app.Project().quick_search);
  host.script().dialog("Advanced", [](ui::headless::Driver& d) {
    d.click(res::IDC_ADV_QUICK_SEARCH);
    d.click(res::IDC_ADV_SAVE);
  });
  Run(res::ID_ADVANCED);
  ASSERT_FALSE(app.Project().quick_search);
  const std::string quick = "- File > Advanced's Quick search unticked (opening the file gives it ticked)\n";
  const std::string question = "A project file saved now will not hold:\n" + quick +
                               "They will be missing, or given back as said, when the file is opened again. Save anyway?";
  host.script().message(question).expect_caption("Warning").answer(IDNO);
  Run(res::ID_FILE_SAVE);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  // With the direct-match settings changed too, both in one question; with data the mode leaves
  // out, still one question that begins with the mode.
  app.Project().GetParameters()->dropout = 0.2;
  EXPECT_EQ(LeftOutOfProjectFileQuestion(app.Project()),
            "A project file saved now will not hold:\n"
            "- File > Advanced's typing error 0.001, dropout probability 0.2 and dropin parameter 0.01 (opening the "
            "file gives 0.001, 0.1 and 0.01)\n" +
                quick + "They will be missing, or given back as said, when the file is opened again. Save anyway?");
  app.Project().unidentified_persons.Append(std::make_unique<PersonRecord>("Body 1"));
  app.Project().SetMode(1);
  const std::string with_mode = LeftOutOfProjectFileQuestion(app.Project());
  EXPECT_EQ(with_mode.find("The project is in casework mode; a project file saved now will not hold:\n"
                           "- the 1 unidentified person\n"),
            0u);
  EXPECT_NE(with_mode.find(quick), std::string::npos);
  app.Project().unidentified_persons.RemoveAll();
  app.Project().GetParameters()->dropout = 0.1;

  const std::string path = folder.File("quick.gnr");
  ASSERT_NO_FATAL_FAILURE(SaveAnsweringYesAndReopen(question, path));
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_TRUE(app.Project().quick_search);
  EXPECT_TRUE(DataLeftOutOfProjectFile(app.Project()).empty());
  host.Finish();
}

}  // namespace
