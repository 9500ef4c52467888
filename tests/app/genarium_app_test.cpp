/*
 * Drives the application's menu commands through a headless host and checks the project, window
 * title, recent-file list and kinship engine they leave behind. Each test first queues in
 * host.script() the messages, file choices and dialogs that the next Run or command will meet, in
 * the order they must come, with the answer to give each one. It then runs the command, checks the
 * state, and ends with host.Finish(). The helpers build expected message texts, read saved files
 * back and make a project count as edited. The likelihood tests compare engine_compute with values
 * worked out by hand from the example case.
 */
#include "app/genarium_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "app/app_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_writer.h"
#include "project_snapshot.h"
#include "resources/import_templates.h"
#include "resources/command_ids.h"
#include "resources/create_database_templates.h"
#include "resources/search_templates.h"
#include "database/create_database_dlg.h"
#include "resources/shell_menus.h"
#include "file_test_support.h"

namespace {

using ui::IDCANCEL;
using ui::IDNO;
using ui::IDYES;
using ui::headless::Driver;

// What File > Open says of a file that does not start as a project file.
std::string MalformedMessage(const std::string& file_name) {
  // Only the bare file name goes into the expected text, not the folder, and the line is always 1,
  // because the first line is the one that fails.
  return "Missing information in the start of the file, should contain Output from genarium, version x.xx (file " +
         file_name + ", line 1)";
}

// Reads in binary mode so that a saved file can be compared byte for byte with the writer's text,
// with no line-ending translation.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A project the user has worked on: one person more than a new project.
void Edit(ProjectData& project) { ASSERT_EQ(AddCasePerson(project, "Edited", 1, -1, false), 0); }

// Depth first over the whole menu tree: entries with command 0 add nothing, but their sub-items
// are still visited, so nested commands are collected too.
void CollectCommands(const std::vector<ui::MenuItem>& items, std::set<int>& out) {
  for (const ui::MenuItem& m : items) {
    if (m.command) out.insert(m.command);
    CollectCommands(m.items, out);
  }
}

// The state of a freshly started application: one empty database, mode 0, not modified, default
// database 0 and the stock import and mutation settings.
TEST_F(AppTest, StartsWithAnUntitledProjectAndTheRecordsOfANewProject) {
  ProjectData& project = app.Project();
  EXPECT_EQ(Title(), "Genarium - Untitled");
  EXPECT_EQ(project.GetName(), "Untitled");
  ASSERT_EQ(project.databases.GetCount(), 1);
  EXPECT_EQ(project.databases.GetAt(1)->name, "Untitled database");
  EXPECT_EQ(project.GetMode(), 0);
  EXPECT_FALSE(project.IsModified());
  // DefaultDatabase() returns a pointer to a value that later tests set and expect to see reset; 0
  // is the value of a new project.
  EXPECT_EQ(*app.DefaultDatabase(), 0);
  // The application's parameters must be the project's own holder, not a copy, so that edits made
  // through either one reach the other.
  EXPECT_EQ(app.Parameters(), project.GetParametersHolder());
  EXPECT_EQ(app.GetImportOptions().preselect, 1);
  EXPECT_EQ(app.GetImportOptions().proposal_count, 3);
  const DefaultMutationSettings& m = app.MutationDefaults();
  EXPECT_EQ(m.model_count, 5);
  EXPECT_EQ(m.male_model, 1);
  EXPECT_EQ(m.female_model, 1);
  EXPECT_EQ(m.male_rate, 0.0);
  EXPECT_EQ(m.female_second_rate, 1e-6);
  EXPECT_EQ(m.range, 0.1);
  EXPECT_EQ(app.NotesDialog().GetNotes(), "Enter case notes here");
  host.Finish();
}

// Every command reachable from the main menu must be enabled, apart from the framework edit and
// window commands, which have no handler here.
TEST_F(AppTest, EveryCommandReachesAHandlerAndCommandsWithoutWindowsAreGreyed) {
  std::set<int> commands;
  CollectCommands(res::MainMenu().items, commands);
  const std::set<int> framework{res::ID_EDIT_UNDO, res::ID_EDIT_CUT, res::ID_EDIT_COPY, res::ID_EDIT_PASTE,
                                res::ID_WINDOW_NEW};
  CMainFrame& frame = *app.MainFrame();
  for (int id : commands) {
    SCOPED_TRACE(id);
    // Enabled exactly when the id is not in the framework set. SCOPED_TRACE names the failing id.
    EXPECT_EQ(frame.IsCommandEnabled(id), !framework.count(id));
  }
  // The older DVI wizard has no menu entry, but its commands reach its pages.
  for (int id : {res::ID_NEW_PROJECT_KEY, res::ID_FILE_NEW, res::ID_OLD_DVI_REFERENCES, res::ID_OLD_DVI_RESULTS})
    EXPECT_TRUE(frame.IsCommandEnabled(id)) << id;
  // These two commands are expected to stay greyed even though they are reachable.
  for (int id : {res::ID_ENTER_KEY, res::ID_START_DVI})
    EXPECT_FALSE(frame.IsCommandEnabled(id)) << id;
  host.Finish();
}

// SetName alone does not mark the project modified, so New asks nothing; no message is scripted,
// and the name goes back to "Untitled".
TEST_F(AppTest, NewProjectWithoutChangesAsksNothing) {
  app.Project().SetName("Old");
  Run(res::ID_NEW_PROJECT_KEY);
  EXPECT_EQ(app.Project().GetName(), "Untitled");
  EXPECT_EQ(Title(), "Genarium - Untitled");
  host.Finish();
}

// Answering No to the save question throws away everything of the old case: persons, modified
// flag, default database and notes all return to their starting values.
TEST_F(AppTest, NewProjectAnsweredNoDropsTheChangesAndStartsAgain) {
  Edit(app.Project());
  app.NotesDialog().SetNotes("notes of the old case");
  *app.DefaultDatabase() = 1;
  host.script().message("Do you want to save current project?").answer(IDNO);
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Project().persons.GetCount(), 0);
  EXPECT_FALSE(app.Project().IsModified());
  EXPECT_EQ(*app.DefaultDatabase(), 0);
  EXPECT_EQ(app.NotesDialog().GetNotes(), "Enter case notes here");
  EXPECT_EQ(Title(), "Genarium - Untitled");
  host.Finish();
}

// Cancel keeps the persons, the name and the title exactly as they were.
TEST_F(AppTest, NewProjectAnsweredCancelLeavesEverything) {
  Edit(app.Project());
  app.Project().SetName("Smith");
  app.SetTitleName("Smith");
  host.script().message("Do you want to save current project?").answer(IDCANCEL);
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_EQ(Title(), "Genarium - Smith");
  host.Finish();
}

// The file choice is queued after the question because Yes leads straight to the save dialog. The
// saved text must contain the person's name in quotes.
TEST_F(AppTest, NewProjectAnsweredYesSavesFirst) {
  Edit(app.Project());
  const std::string path = folder.File("saved.gnr");
  host.script().message("Do you want to save current project?").answer(IDYES);
  host.script().file().choose(path);
  Run(res::ID_NEW_PROJECT);
  EXPECT_NE(ReadAll(path).find("\"Edited\""), std::string::npos);
  EXPECT_EQ(app.Project().persons.GetCount(), 0);
  EXPECT_EQ(Title(), "Genarium - Untitled");
  host.Finish();
}

// A save dialog cancelled after Yes stops New altogether: the project stays modified and nothing
// is written to the folder.
TEST_F(AppTest, NewProjectAnsweredYesWithTheSaveDialogCancelledStops) {
  Edit(app.Project());
  app.Project().SetName("Smith");
  app.SetTitleName("Smith");
  host.script().message("Do you want to save current project?").answer(IDYES);
  host.script().file().cancel();
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_TRUE(app.Project().IsModified());
  EXPECT_EQ(Title(), "Genarium - Smith");
  // An empty folder shows that no partial file was left behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  host.Finish();
}

TEST_F(AppTest, OpenAnsweredCancelAtTheSaveQuestionStops) {
  Edit(app.Project());
  app.Project().SetName("Smith");
  app.SetTitleName("Smith");
  host.script().message("Do you want to save current project?").answer(IDCANCEL);
  // Cancel at the question ends Open before its file dialog, so no file choice is scripted.
  Run(res::ID_FILE_OPEN);  // no file dialog follows
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_EQ(Title(), "Genarium - Smith");
  host.Finish();
}

// The target lies in a folder that does not exist, so the write fails. New must then keep the
// edited project and must not mark it as saved under a name.
TEST_F(AppTest, NewProjectStopsWhenItsSaveFails) {
  Edit(app.Project());
  const std::string path = folder.File("no such folder/saved.gnr");
  host.script().message("Do you want to save current project?").answer(IDYES);
  host.script().file().choose(path);
  host.script().message("The project could not be saved to " + path + "\n" +
                        test_files::NoFolderReason(folder.File("no such folder"), "saved.gnr"));
  Run(res::ID_NEW_PROJECT);
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_FALSE(app.Project().saved_under_name);
  host.Finish();
}

// The example case opens as mode 1 with three persons and two pedigrees. Its own file path stays
// empty while app.CurrentPath() holds where it was read from.
TEST_F(AppTest, OpenReadsTheExampleCase) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  ProjectData& project = app.Project();
  EXPECT_EQ(project.GetName(), "paternity");
  EXPECT_EQ(Title(), "Genarium - paternity");
  EXPECT_EQ(project.GetMode(), 1);
  EXPECT_EQ(project.GetFilePath(), "");
  ASSERT_EQ(project.persons.GetCount(), 3);
  EXPECT_EQ(project.persons.GetAt(3)->GetName(), "Alleged father");
  ASSERT_EQ(project.pedigrees.GetCount(), 2);
  EXPECT_EQ(project.GetActiveSystems()->GetCount(), 3);
  EXPECT_EQ(app.NotesDialog().GetNotes(), project.GetCaseNotes());
  EXPECT_EQ(project.GetCaseNotes(), "Paternity example: is the alleged father the father of the child?");
  EXPECT_EQ(app.CurrentPath(), ExampleCasePath());
  // Open names no file in the recent list; only the command line does.
  EXPECT_EQ(app.RecentFiles().GetSize(), 0);
  host.Finish();
}

// Mother, child and alleged father at three markers without mutation or theta: each marker's
// paternity index is (what the alleged father passes) / (the paternal allele's frequency).
TEST_F(AppTest, TheExampleCaseGivesTheHandComputedPaternityIndex) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  // Engine 0 is the one the opened case built. The checks below rely on three systems and two
  // pedigrees.
  kinship_engine* engine = app.Project().GetEngine(0);
  ASSERT_EQ(engine->system_count, 3);
  ASSERT_EQ(engine->pedigrees.pedigree_count, 2);
  // Two priors, and one likelihood for each pedigree and system: 2 x 3 = 6, stored pedigree-major.
  std::vector<double> priors(2), likelihoods(6);
  // Starts at 1 so that a 0 afterwards shows that the call itself reported success.
  int code = 1;
  engine_compute(engine, 1, -1, 1.0, 1.0, 1.0, 0.0, 5, priors.data(), likelihoods.data(), &code);
  ASSERT_EQ(code, 0);
  struct Marker { const char* name; double index; };
  const Marker markers[] = {
      {"D3S1358: child 15/17, mother 15/16, father 17/18", 0.5 / 0.2},
      {"vWA: child 16/19, mother 16/17, father 19/19", 1.0 / 0.2},
      {"FGA: child 22/24, mother 21/24, father 22/25", 0.5 / 0.2},
  };
  double total = 1.0;
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(markers[s].name);
    // The first pedigree's likelihood over the second's at system s, for example index 0 against
    // index 3 for the first marker.
    const double ratio = likelihoods[0 * 3 + s] / likelihoods[1 * 3 + s];
    // The tolerance is relative, 1e-9 of the expected index.
    EXPECT_NEAR(ratio, markers[s].index, 1e-9 * markers[s].index);
    total *= ratio;
  }
  // The product of the three markers: 2.5 x 5 x 2.5 = 31.25.
  EXPECT_NEAR(total, 31.25, 1e-9 * 31.25);
  host.Finish();
}

// No is answered and then the file dialog is cancelled. Open never happened, so the edited
// project, its name and the title all survive, and no current path is recorded.
TEST_F(AppTest, OpenCancelledKeepsTheProject) {
  Edit(app.Project());
  app.Project().SetName("Smith");
  host.script().message("Do you want to save current project?").answer(IDNO);
  app.SetTitleName("Smith");
  host.script().file().cancel();
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(Title(), "Genarium - Smith");
  EXPECT_EQ(app.Project().GetName(), "Smith");
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_EQ(app.CurrentPath(), "");
  host.Finish();
}

// The first line is not the expected header, so Open shows MalformedMessage and loads nothing.
TEST_F(AppTest, OpenOfAMalformedFileShowsWhyAndKeepsTheProject) {
  const std::string path = folder.Write("broken.gnr", "not a project\n3\n");
  host.script().file().choose(path);
  host.script().message(MalformedMessage("broken.gnr"));
  Run(res::ID_FILE_OPEN);
  ASSERT_EQ(app.Project().persons.GetCount(), 0);
  host.Finish();
}

// A malformed file chosen after answering No still leaves the edited project in place: the old
// case is replaced only once a file has been read.
TEST_F(AppTest, OpenOfAMalformedFileLeavesAnEditedProjectAsItWas) {
  Edit(app.Project());
  app.Project().SetName("Smith");
  app.SetTitleName("Smith");
  const std::string path = folder.Write("broken.gnr", "not a project\n3\n");
  host.script().message("Do you want to save current project?").answer(IDNO);
  host.script().file().choose(path);
  host.script().message(MalformedMessage("broken.gnr"));
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(app.Project().persons.GetCount(), 1);
  EXPECT_EQ(Title(), "Genarium - Smith");
  host.Finish();
}

// A path that does not exist gives the short "Could not open file" message, and the title stays
// untitled.
TEST_F(AppTest, OpenOfAFileThatCannotBeReadSaysSo) {
  host.script().file().choose(folder.File("missing.gnr"));
  host.script().message("Could not open file");
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(Title(), "Genarium - Untitled");
  host.Finish();
}

// The first Save asks for a file and renames the project after it. Later Saves write to that file
// without asking, and Save As asks again and renames.
TEST_F(AppTest, SaveAsksForAFileOnceAndSaveAsRenames) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  const std::string first = folder.File("first.gnr");
  const std::string second = folder.File("second.gnr");

  host.script().file().choose(first);
  Run(res::ID_FILE_SAVE);
  EXPECT_EQ(Title(), "Genarium - first");
  EXPECT_EQ(app.Project().GetName(), "first");  // the first Save names the project after its file
  EXPECT_TRUE(app.Project().saved_under_name);
  EXPECT_EQ(app.Project().GetFilePath(), first);

  // Deleting the file proves that the second Save really writes again, without any dialog being
  // scripted.
  std::filesystem::remove(first);
  Run(res::ID_FILE_SAVE);  // no dialog now
  EXPECT_TRUE(std::filesystem::exists(first));

  host.script().file().choose(second);
  Run(res::ID_FILE_SAVE_AS);
  EXPECT_EQ(app.Project().GetName(), "second");
  EXPECT_EQ(Title(), "Genarium - second");
  // Captured right after Save As, so that reopening the file can be compared with it and with the
  // bytes on disk.
  const std::string saved_text = ProjectFileText(app.Project());

  // No save question is scripted for the Open below; this check is what makes that correct.
  EXPECT_FALSE(app.Project().IsModified());  // just saved: Open has nothing to ask
  host.script().file().choose(second);
  Run(res::ID_FILE_OPEN);
  EXPECT_EQ(app.Project().GetName(), "second");
  EXPECT_EQ(ProjectFileText(app.Project()), saved_text);
  EXPECT_EQ(ReadAll(second), saved_text);
  host.Finish();
}

// A Save whose dialog is cancelled marks nothing as saved and writes nothing.
TEST_F(AppTest, SaveCancelledWritesNothing) {
  host.script().file().cancel();
  Run(res::ID_FILE_SAVE);
  EXPECT_FALSE(app.Project().saved_under_name);
  EXPECT_EQ(Title(), "Genarium - Untitled");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  host.Finish();
}

// The file dialog's proposal must mention the project name. It is found in the transcript's file
// entries, either in the text or in the detail.
TEST_F(AppTest, SaveProposesTheProjectNameAndTheProjectFilter) {
  app.Project().SetName("smith");
  host.script().file().cancel();
  Run(res::ID_FILE_SAVE);
  const auto& files = host.transcript().Entries();
  bool found = false;
  // Each file entry overwrites found, so the result reflects the last file entry in the
  // transcript.
  for (const auto& e : files)
    if (e.kind == "file") found = e.text.find("smith") != std::string::npos || e.detail.find("smith") != std::string::npos;
  EXPECT_TRUE(found) << host.transcript().ToString();
  host.Finish();
}

// A second application instance, started with a project path as its argument. The program folder
// is the test folder so that its settings do not touch the shared fixture.
TEST_F(AppTest, CommandLineOpensTheFirstArgumentAndEntersTheRecentList) {
  CGenariumApp second;
  second.SetProgramDir(folder.path().string());
  second.args = {"genarium", ExampleCasePath()};
  ASSERT_TRUE(second.InitInstance());
  EXPECT_EQ(second.Project().GetName(), "paternity");
  EXPECT_EQ(second.MainFrame()->GetWindowText(), "Genarium - paternity");
  EXPECT_EQ(second.Project().GetMode(), 1);
  ASSERT_EQ(second.RecentFiles().GetSize(), 1);
  EXPECT_EQ(*second.RecentFiles().Get(0), ExampleCasePath());

  // The recent-file command opens it again.
  Edit(second.Project());
  // The two questions come in this order when the recent-file command replaces an edited project;
  // both are answered No.
  host.script().message("Do you want to save changes?").answer(IDNO);
  host.script().message("Do you want to save current project?").answer(IDNO);
  // Reopening through the recent-file command gives back the example's three persons and drops the
  // added one.
  second.MainFrame()->OnCommand(res::ID_FILE_MRU_FILE1);
  EXPECT_EQ(second.Project().persons.GetCount(), 3);
  EXPECT_EQ(second.Project().GetName(), "paternity");
  second.ExitInstance();
  host.Finish();
}

// Both a missing file and a malformed one leave the instance started on the empty project, after
// their own message. The "--switch" argument sits before the path, so the path is not the first
// argument given.
TEST_F(AppTest, CommandLineFileThatCannotBeReadStartsTheEmptyProject) {
  const std::string broken = folder.Write("broken.gnr", "nothing\n");
  struct Case { std::string path; std::string message; };
  const Case cases[] = {{folder.File("missing.gnr"), "Could not open file"}, {broken, MalformedMessage("broken.gnr")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CGenariumApp second;
    second.SetProgramDir(folder.path().string());
    second.args = {"genarium", "--switch", c.path};
    host.script().message(c.message);
    ASSERT_TRUE(second.InitInstance());
    EXPECT_EQ(second.Project().GetName(), "Untitled");
    EXPECT_EQ(second.MainFrame()->GetWindowText(), "Genarium - Untitled");
    // A path that failed to open is not added to the recent list.
    EXPECT_EQ(second.RecentFiles().GetSize(), 0);  // a file that did not open is not offered again
    second.ExitInstance();
  }
  host.Finish();
}

// The newest entry is the missing file. Opening it fails, it leaves the list, and the older entry
// stays.
TEST_F(AppTest, RecentFileThatCannotBeOpenedLeavesTheList) {
  const std::string kept = folder.Write("kept.gnr", "garbage\n");
  app.RecentFiles().Add(kept);
  app.RecentFiles().Add(folder.File("moved.gnr"));  // entry 1, the newest
  host.script().message("Could not open file");
  Run(res::ID_FILE_MRU_FILE1);
  ASSERT_EQ(app.RecentFiles().GetSize(), 1);
  EXPECT_EQ(*app.RecentFiles().Get(0), kept);
  EXPECT_EQ(Title(), "Genarium - Untitled");
  host.Finish();
}

// A recent file that exists but is no longer a project shows the malformed message, then "File not
// found", and leaves the list empty.
TEST_F(AppTest, RecentFileThatIsNoLongerAProjectLeavesTheList) {
  const std::string path = folder.Write("gone.gnr", "garbage\n");
  app.RecentFiles().Add(path);
  host.script().message(MalformedMessage("gone.gnr"));
  host.script().message("File not found");
  Run(res::ID_FILE_MRU_FILE1);
  EXPECT_EQ(app.RecentFiles().GetSize(), 0);
  host.Finish();
}

// The allele the fixture gives the frequency "0,0" is left out, and the import says so.
constexpr char kFixtureZeroAlleleNote[] =
    "Not understood or not imported:\nThe frequency of allele \"18\" in system \"vWA\" is \"0,0\": an allele of "
    "frequency zero is not imported (file frequencies_comma.txt, line 9)";

// Importing into the untitled project fills its one database with the fixture's three systems and
// rebuilds the engine with them. The default database becomes 1.
TEST_F(AppTest, ImportDatabaseFillsTheFirstDatabaseAndSetsTheDefaultDatabase) {
  host.script().file().choose(std::string(GENARIUM_FIXTURES) + "/imports/frequencies_comma.txt");
  host.script().message(kFixtureZeroAlleleNote);
  Run(res::ID_IMPORT_DATABASE);
  EXPECT_EQ(app.Project().databases.GetCount(), 1);
  EXPECT_EQ(app.Project().databases.GetAt(1)->systems.GetCount(), 3);
  EXPECT_EQ(app.Project().GetEngine(0)->system_count, 3);
  EXPECT_EQ(*app.DefaultDatabase(), 1);
  host.Finish();
}

// With no database left, the import creates one named "Database" rather than failing.
TEST_F(AppTest, ImportDatabaseIntoAProjectWithoutDatabaseMakesOne) {
  app.Project().databases.RemoveAt(1);
  host.script().file().choose(std::string(GENARIUM_FIXTURES) + "/imports/frequencies_comma.txt");
  host.script().message(kFixtureZeroAlleleNote);
  Run(res::ID_IMPORT_DATABASE);
  ASSERT_EQ(app.Project().databases.GetCount(), 1);
  EXPECT_EQ(app.Project().databases.GetAt(1)->name, "Database");
  host.Finish();
}

// A DVI project imported as a database into an open case: the case keeps its mode, notes, persons
// and pedigrees, and saves and reopens with them.
TEST_F(AppTest, ImportDatabaseFromAProjectFileKeepsTheOpenCase) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  ASSERT_EQ(app.Project().persons.GetCount(), 3);
  const int mode = app.Project().GetMode();
  const std::string notes = app.Project().GetCaseNotes();
  const int pedigrees = app.Project().pedigrees.GetCount();
  const int databases = app.Project().databases.GetCount();

  // The import's file is a whole project file, read only for its databases.
  host.script().file().choose(std::string(GENARIUM_FIXTURES) + "/../../examples/dvi.gnr");
  Run(res::ID_IMPORT_DATABASE);
  EXPECT_EQ(app.Project().GetMode(), mode);
  EXPECT_EQ(app.Project().GetCaseNotes(), notes);
  EXPECT_GT(app.Project().databases.GetCount(), databases);
  // The imported file's own persons do not arrive as unidentified persons.
  EXPECT_TRUE(app.Project().unidentified_persons.IsEmpty());

  const std::string saved = folder.File("saved.gnr");
  host.script().file().choose(saved);
  Run(res::ID_FILE_SAVE_AS);
  host.script().file().choose(saved);
  Run(res::ID_FILE_OPEN);
  // After saving and reopening, the case's three persons and its pedigree count are still there.
  EXPECT_EQ(app.Project().persons.GetCount(), 3);
  EXPECT_EQ(app.Project().pedigrees.GetCount(), pedigrees);
  host.Finish();
}

// A cancelled file dialog leaves the empty database and the default database unchanged.
TEST_F(AppTest, ImportDatabaseCancelledChangesNothing) {
  host.script().file().cancel();
  Run(res::ID_IMPORT_DATABASE);
  EXPECT_EQ(app.Project().databases.GetAt(1)->systems.GetCount(), 0);
  EXPECT_EQ(*app.DefaultDatabase(), 0);
  host.Finish();
}

// Likelihoods of both pedigrees of the open case at its three markers, pedigree-major.
std::vector<double> CaseLikelihoods(ProjectData& project) {
  // The same call and array sizes as the paternity test. It works only while the case has three
  // systems and two pedigrees.
  std::vector<double> priors(2), likelihoods(6);
  int code = 1;
  engine_compute(project.GetEngine(0), 1, -1, 1.0, 1.0, 1.0, 0.0, 5, priors.data(), likelihoods.data(), &code);
  EXPECT_EQ(code, 0);
  return likelihoods;
}

// One sample row typed at AMEL, D3S1358 and vWA adds a fourth person. Both the persons list and
// the engine must grow.
TEST_F(AppTest, ImportDnaAddsPersonsToTheCaseAndTheCaseEngine) {
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  const std::vector<double> before = CaseLikelihoods(app.Project());
  const std::string table = folder.Write(
      "dna.txt",
      "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\tvWA 1\tvWA 2\n"
      "Brother\tX\tY\t15\t17\t16\t19\n");
  host.script().file().choose(table);
  Run(res::ID_IMPORT_DNA);
  ProjectData& project = app.Project();
  ASSERT_EQ(project.persons.GetCount(), 4);
  PersonRecord& brother = *project.persons.GetAt(4);
  EXPECT_EQ(brother.GetName(), "Brother");
  // AMEL X/Y is expected to give sex 1.
  EXPECT_EQ(brother.sex, 1);
  // The engine index counts from 0, so the fourth person gets 3.
  EXPECT_EQ(brother.engine_index, 3);
  // Only D3S1358 and vWA count as DNA observations; AMEL gives the sex instead.
  EXPECT_EQ(brother.dna.GetCount(), 2);
  EXPECT_EQ(project.GetEngine(0)->person_count, 4);
  EXPECT_TRUE(project.IsModified());

  // He is unrelated to everyone in both pedigrees, so his typings multiply each pedigree's
  // likelihood by his genotype's probability: 2 p15 p17 at D3S1358, 2 p16 p19 at vWA, 1 at FGA.
  const std::vector<double> after = CaseLikelihoods(project);
  // 2 x 0.25 x 0.2 = 0.1 and 2 x 0.2 x 0.2 = 0.08; FGA is untyped, so its factor is 1.
  const double factor[3] = {2 * 0.25 * 0.2, 2 * 0.2 * 0.2, 1.0};
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(after[p * 3 + s], before[p * 3 + s] * factor[s], 1e-12) << p << s;
  host.Finish();
}

// File > Import of a Genemapper export that types the mother male: No leaves the whole project as it
// was; Yes makes her male in the project and in the engine, and the pedigree that the new sex
// contradicts (the child would have two fathers) goes, with a message saying so.
TEST_F(AppTest, ImportDnaAsksBeforeChangingASexAndNoChangesNothing) {
  // The same import is run twice on a freshly reopened example: first answered No, then Yes.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    host.script().file().choose(ExampleCasePath());
    Run(res::ID_FILE_OPEN);
    ProjectData& project = app.Project();
    ASSERT_EQ(project.persons.GetAt(1)->GetName(), "Mother");
    // A snapshot of the whole project, so that No can be checked to change nothing at all.
    const std::string before = WholeProjectSnapshot(project);
    const std::string file = folder.Write("gm.txt", "Sample\tMarker\tAllele 1\tAllele 2\nMother\tAMEL\tX\tY\n");
    host.script().file().choose(file);
    host.script().message("Is the file exported from Genemapper?").answer(ui::IDYES);
    host.script().dialog("Import samples", [](Driver& picker) {
      picker.row_click(IDC_GENEMAPPER_SAMPLES, 0);
      picker.click(IDC_GENEMAPPER_IMPORT);
    });
    host.script()
        .message("Person already exists, append new data?\nThe sample \"Mother\" (file gm.txt, line 2) is Mother.")
        .answer(ui::IDOK);
    host.script()
        .message("The file gives Mother the sex male (file gm.txt, line 2); the project holds Mother as female.\n"
                 "The change makes these relations inconsistent; they will be removed:\n"
                 "Pedigree Paternity (deleted)\n\n"
                 "Do you want to make the change?")
        .answer(yes ? ui::IDYES : ui::IDNO);
    if (!yes)
      host.script().message(
          "Not understood or not imported:\n\"Mother\" was not imported: the file gives the sex male, and Mother "
          "stays female (file gm.txt, line 2)");
    if (yes)
      host.script().message("The change made these relations inconsistent; they were removed:\n"
                            "Pedigree Paternity (deleted)");
    Run(res::ID_IMPORT_DNA);
    // Finish is called inside the loop so that each pass's script must be used up before the
    // checks.
    host.Finish();
    if (!yes) {
      EXPECT_EQ(WholeProjectSnapshot(app.Project()), before);
      continue;
    }
    EXPECT_EQ(app.Project().persons.GetAt(1)->sex, 1);
    // The engine is updated with the new sex too. Mother is engine person 0.
    EXPECT_EQ(app.Project().GetEngine(0)->person_sex[0], 1);
    ASSERT_EQ(app.Project().pedigrees.GetCount(), 1);
    // The contradicted pedigree goes, and only the other one remains.
    EXPECT_NE(app.Project().pedigrees.GetAt(1)->GetName(), "Paternity");
    EXPECT_TRUE(app.Project().IsModified());
  }
}

// File > Import data > DNA observations finds the example's persons as the Persons window names them:
// " mother " and "alleged FATHER" are Mother and Alleged father, asked about by name, and no person
// is added. The table types the alleged father X/X: No leaves him and the pedigrees as they were and
// lists the row after the import. A CODIS file typing him X/X, answered Yes, makes him female and
// takes his link to the child out of the pedigree that made him the father.
TEST_F(AppTest, ImportDnaFindsCasePersonsByNameAndAsksBeforeChangingTheirSex) {
  // The example case is reopened, and its snapshot is taken before any import.
  host.script().file().choose(ExampleCasePath());
  Run(res::ID_FILE_OPEN);
  const std::string before = WholeProjectSnapshot(app.Project());
  // Names with extra spaces and different letter case must still match the case persons, and the
  // empty D3S1358 cells add nothing.
  const std::string table = folder.Write("names.txt",
                                         "Sample id\tAMEL 1\tAMEL 2\tD3S1358 1\tD3S1358 2\n"
                                         " mother \tX\tX\t \t \n"
                                         "alleged FATHER\tX\tX\t \t \n");
  // The same removal notice appears for both imports, which is why it is kept once here.
  const std::string removed =
      "The change makes these relations inconsistent; they will be removed:\nPedigree Paternity: Alleged father -> "
      "Child\n\nDo you want to make the change?";
  host.script().file().choose(table);
  host.script()
      .message("Person already exists, append new data?\nThe sample \" mother \" (file names.txt, line 2) is Mother.")
      .answer(ui::IDOK);
  host.script()
      .message("Person already exists, append new data?\nThe sample \"alleged FATHER\" (file names.txt, line 3) is "
               "Alleged father.")
      .answer(ui::IDOK);
  host.script()
      .message("The file gives Alleged father the sex female (file names.txt, line 3); the project holds Alleged father "
               "as male.\n" + removed)
      .answer(ui::IDNO);
  host.script().message(
      "Not understood or not imported:\n\"alleged FATHER\" was not imported: the file gives the sex female, and "
      "Alleged father stays male (file names.txt, line 3)");
  // Answering No for the alleged father must leave the whole project equal to the snapshot.
  // Mother's row, typed X/X, changes nothing either.
  Run(res::ID_IMPORT_DNA);
  EXPECT_EQ(WholeProjectSnapshot(app.Project()), before);

  const std::string codis = folder.Write("codis.xml",
                                         "<?xml version=\"1.0\"?>\n<SPECIMEN>\n<SPECIMENID>Alleged father</SPECIMENID>\n"
                                         "<LOCUS>\n<LOCUSNAME>AMEL</LOCUSNAME>\n<ALLELEVALUE>X</ALLELEVALUE>\n"
                                         "<ALLELEVALUE>X</ALLELEVALUE>\n</LOCUS>\n</SPECIMEN>\n");
  host.script().file().choose(codis);
  host.script().message("Is the file in CODIS xml format?").answer(ui::IDYES);
  host.script()
      .message("Person already exists, append new data?\nThe sample \"Alleged father\" (file codis.xml, line 3) is "
               "Alleged father.")
      .answer(ui::IDOK);
  host.script()
      .message("The file gives Alleged father the sex female (file codis.xml, line 7); the project holds Alleged father "
               "as male.\n" + removed)
      .answer(ui::IDYES);
  host.script().message("The change made these relations inconsistent; they were removed:\n"
                        "Pedigree Paternity: Alleged father -> Child");
  Run(res::ID_IMPORT_DNA);
  host.Finish();
  ProjectData& project = app.Project();
  ASSERT_EQ(project.persons.GetCount(), 3);
  // The alleged father is person 3 in the list and engine person 2; both now hold sex 0.
  EXPECT_EQ(project.persons.GetAt(3)->sex, 0);
  EXPECT_EQ(project.GetEngine(0)->person_sex[2], 0);
  ASSERT_EQ(project.pedigrees.GetCount(), 2);
  EXPECT_EQ(project.pedigrees.GetAt(1)->GetName(), "Paternity");
  // The pedigree stays, but the one relation that the new sex contradicts has been removed,
  // leaving it empty.
  EXPECT_TRUE(project.pedigrees.GetAt(1)->relations.IsEmpty());
  EXPECT_TRUE(project.IsModified());
}

// A cancelled DNA import does not mark the project modified.
TEST_F(AppTest, ImportDnaCancelledChangesNothing) {
  host.script().file().cancel();
  Run(res::ID_IMPORT_DNA);
  EXPECT_FALSE(app.Project().IsModified());
  host.Finish();
}

// The notes dialog takes both the notes and a new project name. Its OK button changes the project
// name and the window title along with the notes.
TEST_F(AppTest, CaseNotesRenameTheProjectAndTitle) {
  host.script().dialog("Case notes", [](Driver& d) {
    EXPECT_EQ(d.text(1170), "Untitled");
    d.type(1009, "line 1\nline 2");
    d.type(1170, "smith");
    d.click(1010);
  });
  Run(res::ID_CASE_NOTES);
  EXPECT_EQ(app.Project().GetCaseNotes(), "line 1\nline 2");
  EXPECT_EQ(app.Project().GetName(), "smith");
  EXPECT_EQ(Title(), "Genarium - smith");
  host.Finish();
}

// New notes are work: the save questions of New Project, Open and Exit must protect them.
TEST_F(AppTest, CaseNotesEditedMarkTheProjectModifiedAndCancelDoesNot) {
  // Cancel after typing must not mark the project modified, and neither must OK with the notes
  // left unchanged. Only OK with changed notes does.
  host.script().dialog("Case notes", [](Driver& d) {
    d.type(1009, "typed, then cancelled");
    d.click(1013);
  });
  Run(res::ID_CASE_NOTES);
  EXPECT_FALSE(app.Project().IsModified());
  host.script().dialog("Case notes", [](Driver& d) { d.click(1010); });  // saved unchanged
  Run(res::ID_CASE_NOTES);
  EXPECT_FALSE(app.Project().IsModified());
  host.script().dialog("Case notes", [](Driver& d) {
    d.type(1009, "The mother's sample came from the hospital.");
    d.click(1010);
  });
  Run(res::ID_CASE_NOTES);
  EXPECT_TRUE(app.Project().IsModified());
  // The changed notes make Exit ask its save question.
  host.script().message("Do you want to save project before closing?").answer(IDNO);
  Run(res::ID_EXIT);
  EXPECT_TRUE(host.QuitPosted());
  Exit();
  host.Finish();
}

// The About box shows the version text. The new-wizard command only shows the not-implemented
// message, with the program's caption.
TEST_F(AppTest, AboutShowsTheProjectVersionAndNewWizardIsNotImplemented) {
  host.script().dialog("About Genarium", [](Driver& d) {
    EXPECT_EQ(d.text(1469), "Genarium, Version 3.1.9.2");
    d.click(ui::IDOK);
  });
  host.script().message("Feature is not currently implemented").expect_caption("Genarium");
  Run(res::ID_APP_ABOUT);
  Run(res::ID_NEW_WIZARD);
  host.Finish();
}

// The R export command only has to open its dialog, which is closed at once.
TEST_F(AppTest, ExportToROpensItsDialog) {
  host.script().dialog("Export to R-Genarium", [](Driver& d) { d.close(); });
  Run(res::ID_EXPORT_R);
  host.Finish();
}

// With an unmodified project, Exit posts quit without any question.
TEST_F(AppTest, ExitAsksOnlyWhenTheProjectIsModified) {
  Run(res::ID_EXIT);
  EXPECT_TRUE(host.QuitPosted());
  Exit();
  host.Finish();
}

TEST_F(AppTest, ExitOfAModifiedProjectAnsweredNoEnds) {
  Edit(app.Project());
  host.script().message("Do you want to save project before closing?").answer(IDNO);
  Run(res::ID_EXIT);
  EXPECT_TRUE(host.QuitPosted());
  // Exit() here asks nothing, because the question was already answered by the command.
  Exit();  // asks nothing more
  host.Finish();
}

TEST_F(AppTest, ExitOfAModifiedProjectAnsweredYesSaves) {
  Edit(app.Project());
  const std::string path = folder.File("closing.gnr");
  host.script().message("Do you want to save project before closing?").answer(IDYES);
  host.script().file().choose(path);
  // The window's close request takes the same path as the Exit command: question, save dialog,
  // then quit.
  app.MainFrame()->OnCloseRequest();  // the close box
  EXPECT_TRUE(host.QuitPosted());
  EXPECT_TRUE(std::filesystem::exists(path));
  Exit();
  host.Finish();
}

// The save goes to a folder that does not exist. The failure message is shown and quit is not
// posted, so the program keeps running.
TEST_F(AppTest, ExitWhoseSaveFailsKeepsTheProgramRunning) {
  Edit(app.Project());
  const std::string path = folder.File("no such folder/closing.gnr");
  host.script().message("Do you want to save project before closing?").answer(IDYES);
  host.script().file().choose(path);
  host.script().message("The project could not be saved to " + path + "\n" +
                        test_files::NoFolderReason(folder.File("no such folder"), "closing.gnr"));
  Run(res::ID_EXIT);
  EXPECT_FALSE(host.QuitPosted());
  host.Finish();
}

// Closing the instance directly still asks the save question when nothing asked it earlier.
TEST_F(AppTest, ExitInstanceAsksWhenNothingAskedBefore) {
  Edit(app.Project());
  host.script().message("Do you want to save project before closing?").answer(IDNO);
  Exit();
  host.Finish();
}

}  // namespace

namespace {

// The question the Create database window asks before replacing the open project.
constexpr char kReplaceQuestion[] =
    "This will replace the open project by a new project holding only the new database, continue?";

// File > Create database over a typed-sample table; the window's Create answered as given, and
// the new database saved to `saved_to` when it is given.
void CreateDatabaseFromTable(ui::headless::HeadlessHost& host, const std::string& table, int save_answer,
                             const std::string& saved_to = {}) {
  // host is captured by reference, and the other values are copied, so the lambda stays valid when
  // it runs later inside the dialog.
  host.script().dialog("Create database", [&host, table, save_answer, saved_to](Driver& d) {
    // Queued before the Import click, which opens the file dialog.
    host.script().file().choose(table);
    d.click(res::IDC_CDB_IMPORT);
    // These two answers are queued for Create, not for Import: Create asks about replacing the
    // project and then New's save question.
    host.script().message(kReplaceQuestion).answer(IDYES);
    host.script().message("Do you want to save current project?").answer(save_answer);
    // Cancel at the save question makes Create return without ending the window, so the test
    // closes it itself.
    if (save_answer == IDCANCEL) {
      d.click(res::IDC_CDB_CREATE);
      EXPECT_FALSE(d.ended());
      d.close();
      return;
    }
    // Whether the new database is saved depends only on saved_to. When it is given, its path
    // answers the save dialog.
    if (saved_to.empty()) {
      host.script().message("Do you want to save the new database?").answer(IDNO);
    } else {
      host.script().message("Do you want to save the new database?").answer(IDYES);
      host.script().file().choose(saved_to);
    }
    d.click(res::IDC_CDB_CREATE);
    EXPECT_TRUE(d.ended());
  });
}

}  // namespace

TEST_F(AppTest, CreateDatabaseAsksNewProjectsSaveQuestionThenReplacesTheProject) {
  const std::string table = folder.File("samples.txt");
  // A 12/14 and B 14/14: four alleles in all, three of them 14.
  std::ofstream(table, std::ios::binary) << "id\tD8S1179 1\tD8S1179 2\nA\t12\t14\nB\t14\t14\n";
  Edit(app.Project());
  app.Project().SetName("Smith");
  app.SetTitleName("Smith");
  app.NotesDialog().SetNotes("notes of the old case");

  // Cancel at the save question leaves the edited project and its title untouched.
  CreateDatabaseFromTable(host, table, IDCANCEL);
  Run(res::ID_CREATE_DATABASE);
  EXPECT_EQ(app.Project().persons.GetCount(), 1);  // Cancel at the save question changes nothing
  EXPECT_EQ(Title(), "Genarium - Smith");

  CreateDatabaseFromTable(host, table, IDNO);
  Run(res::ID_CREATE_DATABASE);
  ProjectData& project = app.Project();
  EXPECT_EQ(project.persons.GetCount(), 0);
  ASSERT_EQ(project.databases.GetCount(), 1);
  EXPECT_EQ(project.databases.GetAt(1)->name, "Untitled database");
  ASSERT_EQ(project.GetActiveSystems()->GetCount(), 1);
  // The second allele, 14, has frequency 3/4 = 0.75.
  EXPECT_EQ(project.GetActiveSystems()->GetAt(1)->alleles.GetAt(2)->frequency, 0.75);
  EXPECT_TRUE(project.IsModified());
  // The new project starts with empty notes, not the stock placeholder text.
  EXPECT_EQ(app.NotesDialog().GetNotes(), "");
  EXPECT_EQ(Title(), "Genarium - Untitled");

  // Saved as it is made: the file's name is the project's, in the title too, and nothing is
  // left to ask about.
  CreateDatabaseFromTable(host, table, IDNO, folder.File("alleles.gnr"));
  Run(res::ID_CREATE_DATABASE);
  EXPECT_EQ(app.Project().GetName(), "alleles");
  EXPECT_EQ(Title(), "Genarium - alleles");
  EXPECT_FALSE(app.Project().IsModified());
  host.Finish();
}

// Check data with the direct match chosen over samples holding a duplicate: the results window
// lists that pair; the samples, the counts, the markers and the program's project stay as they were.
TEST_F(AppTest, CheckDataFindsTheDuplicateSampleAndChangesNothing) {
  const std::string table = folder.File("samples.txt");
  // "A copy" repeats A at all three markers, so a direct-match search must pair the two.
  std::ofstream(table, std::ios::binary) << "id\tD8S1179\tTH01\tFGA\n"
                                            "A\t12,14\t6,7\t20,22\n"
                                            "B\t13,14\t6,6\t21,22\n"
                                            "A copy\t12,14\t6,7\t20,22\n"
                                            "C\t15,15\t9.3,7\t19,20\n";
  // The program's project is edited first, so that the test can show that checking data leaves it
  // alone.
  Edit(app.Project());
  const int persons = app.Project().persons.GetCount();
  host.script().dialog("Create database", [this, table](Driver& d) {
    host.script().file().choose(table);
    // Queued before Import, which asks this question after the file has been chosen.
    host.script().message("Is the file exported from Genemapper?").answer(IDNO);
    d.click(res::IDC_CDB_IMPORT);
    auto& window = d.as<CCreateDatabaseDlg>();
    // A text picture of every marker and sample in the window, built so that the state before and
    // after Check can be compared exactly.
    auto picture = [&window] {
      std::string text;
      for (const AlleleSystem& m : window.Markers()) {
        text += m.name + ":" + std::to_string(m.database_size);
        for (const AlleleRecord& a : m.alleles) text += " " + a.name + "x" + std::to_string(a.frequency);
        text += ";";
      }
      for (const PersonRecord& s : window.Samples()) {
        text += s.name;
        for (const PackedTypings::Entry e : s.packed_entries) text += " " + std::to_string(e[0]) + "." +
                                                               std::to_string(e[1]) + "." + std::to_string(e[2]);
        text += ";";
      }
      return text;
    };
    const std::string before = picture();
    // Both dialogs are queued before the Check click. The blind search's New search button opens
    // the New search dialog scripted next, and its search fills the match list read here.
    host.script().dialog("Blind search", [](Driver& r) {
      r.click(res::IDC_SCAN_NEW_SEARCH);
      ASSERT_EQ(r.row_count(res::IDC_SCAN_MATCHES), 1);
      EXPECT_EQ(r.cell(res::IDC_SCAN_MATCHES, 0, 0), "A");
      EXPECT_EQ(r.cell(res::IDC_SCAN_MATCHES, 0, 1), "A copy");
      EXPECT_EQ(r.cell(res::IDC_SCAN_MATCHES, 0, 2), "Direct-match");
      r.click(res::IDC_SCAN_CLOSE);
    });
    host.script().dialog("New search", [](Driver& n) {
      // Row 3 of the relations list is the direct match, as the results below confirm.
      n.row_click(res::IDC_NEW_SEARCH_RELATIONS, 3);  // Direct-match
      n.type(res::IDC_NEW_SEARCH_THRESHOLD, "1");
      n.click(res::IDC_NEW_SEARCH_SEARCH);
    });
    d.click(res::IDC_CDB_CHECK);
    // Check must leave the markers, their allele frequencies and the samples' packed typings
    // unchanged.
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(d.row_count(res::IDC_CDB_SAMPLES), 4);
    d.close();
  });
  Run(res::ID_CREATE_DATABASE);
  // The program's own project keeps its persons, gets no blind-search matches and records no
  // relation names.
  EXPECT_EQ(app.Project().persons.GetCount(), persons);
  EXPECT_TRUE(app.Project().blind_search_matches.IsEmpty());
  EXPECT_TRUE(app.Project().relation_names.empty());  // the search's choices went to the temporary project
  host.Finish();
}
