#include "smoke/smoke_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/app_test_support.h"

#include "app/genarium_app.h"
#include "core/project/project_data.h"
#include "ui/headless/headless_host.h"

namespace {

// The same scripted run the smoke program makes on the wx host, here on the headless host:
// started with the example case, it walks every enabled command, then works the windows.
TEST(SmokeRunTest, OpensAndClosesEveryDialog) {
  ui::headless::HeadlessHost host;
  CGenariumApp app;
  app.args = {"genarium", ExampleCasePath()};
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.MainFrame()->GetWindowText(), "Genarium - paternity");
  EXPECT_EQ(RunSmoke(app), 0);
  const std::vector<std::string> every_dialog{"About Genarium",       "Case notes",
                                              "New allele found",     "Export results",
                                              "Create report",        "Export to R-Genarium",
                                              "Import samples",       "Persons",
                                              "Known relations",      "Case-related DNA Data",
                                              "Add/Edit DNA data",    "Add/Edit DNA data",
                                              "Add/Edit DNA data",    "Compare DNA",
                                              "Compare DNA",          "Select database",
                                              "Case-related DNA Data", "Add/Edit DNA data",
                                              "Advanced",             "Pedigrees",
                                              "Generate Pedigrees",   "Add Pedigree",
                                              "Extra persons",        "Set Parameters",
                                              "Display",              "Compare DNA",
                                              "Dropout",
                                              "Simulation",           "Simulation results",
                                              "Display",              "Simulation limits",
                                              "Edit database",
                                              "New Marker",           "Options",
                                              "Mutation options",     "Mutation options",
                                              "Advanced",             "View mutation matrix",
                                              "Create database",      "Add/Edit DNA data",
                                              "Edit Marker",          "Blind search",
                                              "New search",
                                              "Blind search",         "New search",
                                              "Sort",                 "Compare DNA",
                                              "Create report",        "Export results",
                                              "Merge samples",
                                              // the older DVI wizard: 32793 through to its results, then 32796 back
                                              "DVI - Reference persons", "DVI - Unidentified persons",
                                              "DVI - Edit pedigrees", "Reference pedigree - Relations",
                                              "Edit template pedigree", "DVI - Results",        "Display",
                                              "Create report",        "DVI - Results",
                                              "DVI - Edit pedigrees", "DVI - Unidentified persons",
                                              // familial searching: database page, options, Back, options again
                                              "Familial searching - Import database", "Add/Edit DNA data",
                                              "Find sample",          "Compare DNA",
                                              "Familial searching - Options", "Known contributors",
                                              "Add/Edit DNA data",    "Familial searching - Import database",
                                              "Familial searching - Options",
                                              "Database search - Perform search",
                                              "Compare DNA",          "Database subset",
                                              "Create report",
                                              "DVI module - Results", "Set match limit",
                                              "Confirm match",        "Export results",
                                              "New search",           "Sort",
                                              "Display",              "Compare DNA",
                                              "Create report",        "Set match limit",
                                              // the DVI wizard: Ctrl+L, its first page's windows, Next
                                              "DVI module - Add unidentified person(s) (PM)", "Add/Edit DNA data",
                                              "Compare DNA",          "Move sample(s)",
                                              "Blind search",         "DVI module - Add reference families (AM)",
                                              "DVI module - Edit reference family", "Edit template pedigree",
                                              "Edit template pedigree", "DVI module - Add new reference family"};
  const std::vector<std::string> dialogs = host.transcript().Texts("dialog");
  ASSERT_GE(dialogs.size(), every_dialog.size());
  EXPECT_EQ(std::vector<std::string>(dialogs.end() - every_dialog.size(), dialogs.end()), every_dialog);
  EXPECT_EQ(host.transcript().Count("ended"), static_cast<int>(dialogs.size()));  // nested ones end first

  // The command walk before: each window of this version's commands, the four help documents,
  // the file dialogs of Save, Save As, the two imports and Open, the three print windows, and
  // the questions of New Wizard, Open, the recent file and New Project.
  const std::vector<std::string> walked(dialogs.begin(), dialogs.end() - every_dialog.size());
  for (const char* title : {"Export to R-Genarium", "Case notes", "Advanced", "Edit database",
                            "Case-related DNA Data", "Add/Edit DNA data", "Compare DNA", "Persons",
                            "Known relations", "About Genarium", "Familial searching - Import database"}) {
    EXPECT_NE(std::find(walked.begin(), walked.end(), title), walked.end()) << title;
  }
  std::vector<std::string> documents;
  for (const std::string& target : host.transcript().Texts("shell"))
    documents.push_back(std::filesystem::path(target).filename().string());
  EXPECT_EQ(documents, (std::vector<std::string>{"index.html", "tutorial.html", "manual.html", "dvi.html"}));
  const std::vector<std::string> files = host.transcript().Texts("file");
  ASSERT_GE(files.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(files.begin(), files.begin() + 5), std::vector<std::string>(5, "(cancelled)"));
  EXPECT_EQ(host.transcript().Texts("print"), (std::vector<std::string>{"print", "preview", "setup"}));
  const std::vector<std::string> messages = host.transcript().Texts("message");
  for (const char* text : {"Feature is not currently implemented", "Do you want to save current project?",
                           "Do you want to save changes?", "Close without saving?"}) {
    EXPECT_NE(std::find(messages.begin(), messages.end(), text), messages.end()) << text;
  }
  EXPECT_TRUE(host.QuitPosted());  // File > Exit, last of all
  // 19 steps of the progress window, one file of the import, the simulation's progress window
  // shown alone and in its run, one look of the pedigree generation; the blind search's scan and sort windows update their status as
  // fast as the scan goes; the older DVI search tells three steps each of its two runs.
  // Calculate's window tells the pedigree and marker at each look, and how often it looks depends on
  // how long the computation takes: its lines are only checked to name them.
  int statuses = 0;
  int calculate_statuses = 0;
  for (const auto& entry : host.transcript().Entries()) {
    if (entry.kind == "status" && entry.detail == "Calculate") {
      EXPECT_EQ(entry.text.rfind("Pedigree: ", 0), 0u) << entry.text;
      EXPECT_NE(entry.text.find(", marker: "), std::string::npos) << entry.text;
      ++calculate_statuses;
    } else if (entry.kind == "status" && entry.detail != "Generating pedigrees for data set" && entry.detail != "Sort") {
      ++statuses;
    }
  }
  EXPECT_GE(calculate_statuses, 1);
  // The example projects add four: their DVI search's two, their simulation and their typed-sample import.
  EXPECT_EQ(statuses, 35);  // and the DVI search's two: its work, then "Done!"
  EXPECT_TRUE(host.OpenWindows().empty());
  EXPECT_EQ(app.Project().GetCaseNotes(), "Smoke test\nsecond line");
  app.ExitInstance();
  host.Finish();
}

}  // namespace
