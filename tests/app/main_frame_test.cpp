#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <set>

#include "app/genarium_shell.h"
#include "core/project/project_data.h"
#include "resources/command_ids.h"
#include "resources/shell_menus.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

void CollectCommands(const std::vector<ui::MenuItem>& items, std::set<int>& out) {
  for (const ui::MenuItem& m : items) {
    if (m.command) out.insert(m.command);
    CollectCommands(m.items, out);
  }
}

TEST(MainMenuTest, HoldsEveryMenuCommand) {
  std::set<int> commands;
  CollectCommands(res::MainMenu().items, commands);
  const int expected[] = {32819, 32788, 57601, 32784, 32820, 57607, 57609, 57606, 32798, 32799,
                          32859, 32856, 32782, 32822, 57616, 32845, 57643, 57635, 57634, 57637,
                          32777, 32774, 32772, 32778, 32775, 32805, 32806, 32807, 32861, 32808,
                          57648, 59393, 32779, 32780, 32855, 32854, 57664};
  for (int id : expected) EXPECT_TRUE(commands.count(id)) << id;
  EXPECT_EQ(commands.size(), std::size(expected));
  EXPECT_EQ(res::MainMenu().id, 130);
}

TEST(MainMenuTest, CtrlPOpensPedigreesNotPrintAndCtrlNIsNewProject) {
  auto command_of = [](unsigned mods, int key) {
    for (const ui::Accelerator& a : res::MainAccelerators().keys) {
      if (a.modifiers == mods && a.key == key) return a.command;
    }
    return 0;
  };
  EXPECT_EQ(command_of(ui::mod::kCtrl, 'P'), res::ID_PEDIGREES);
  EXPECT_EQ(command_of(ui::mod::kCtrl, 'N'), res::ID_NEW_PROJECT_KEY);
  EXPECT_EQ(command_of(ui::mod::kCtrl, 'L'), res::ID_DVI_UNIDENTIFIED);
}

class ShellTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  CGenariumShell app;
  void SetUp() override { ASSERT_TRUE(app.InitInstance()); }
  void TearDown() override { app.ExitInstance(); }
};

TEST_F(ShellTest, StartsWithTheMainWindowTitledUntitled) {
  ASSERT_NE(host.MainFrame(), nullptr);
  EXPECT_EQ(app.MainFrame()->GetWindowText(), "Genarium - Untitled");
  EXPECT_EQ(app.Project().GetName(), "Untitled");
  host.Finish();
}

TEST_F(ShellTest, CommandsWithoutWindowsAreGreyed) {
  CMainFrame& frame = *app.MainFrame();
  for (int id : {res::ID_APP_ABOUT, res::ID_CASE_NOTES, res::ID_EXIT, res::ID_MANUAL,
                 res::ID_VIEW_STATUS_BAR}) {
    EXPECT_TRUE(frame.IsCommandEnabled(id)) << id;
  }
  for (int id : {res::ID_EDIT_CUT, res::ID_EDIT_COPY, res::ID_EDIT_PASTE, res::ID_EDIT_UNDO,
                 res::ID_ENTER_KEY, res::ID_TOOLBAR_SPARE, res::ID_FILE_MRU_FILE1}) {
    EXPECT_FALSE(frame.IsCommandEnabled(id)) << id;
  }
  // Enter in the main window does nothing.
  EXPECT_FALSE(frame.OnCommand(res::ID_ENTER_KEY));
  host.Finish();
}

TEST_F(ShellTest, AboutShowsTheProjectVersion) {
  host.script().dialog("About Genarium", [](Driver& d) {
    EXPECT_EQ(d.text(1469), "Genarium, Version 3.1.9.2");
    EXPECT_EQ(d.text(1533), "genarium-support@example.org");
    d.click(ui::IDOK);
  });
  EXPECT_TRUE(app.MainFrame()->OnCommand(res::ID_APP_ABOUT));
  host.Finish();
}

TEST_F(ShellTest, CaseNotesCancelStoresTheInitialNotesAndKeepsTheName) {
  host.script().dialog("Case notes", [](Driver& d) {
    EXPECT_EQ(d.text(1170), "Untitled");
    d.type(1009, "not kept");
    d.click(1013);
  });
  app.MainFrame()->OnCommand(res::ID_CASE_NOTES);
  EXPECT_EQ(app.Project().GetCaseNotes(), "Enter case notes here");
  EXPECT_EQ(app.MainFrame()->GetWindowText(), "Genarium - Untitled");
  host.Finish();
}

TEST_F(ShellTest, CaseNotesSaveRenamesTheProjectAndTitle) {
  host.script().dialog("Case notes", [](Driver& d) {
    d.type(1009, "line 1\nline 2");
    d.type(1170, "smith");
    d.click(1010);
  });
  app.MainFrame()->OnCommand(res::ID_CASE_NOTES);
  EXPECT_EQ(app.Project().GetCaseNotes(), "line 1\nline 2");
  EXPECT_EQ(app.Project().GetName(), "smith");
  EXPECT_EQ(app.MainFrame()->GetWindowText(), "Genarium - smith");
  host.Finish();
}

TEST_F(ShellTest, HelpCommandsOpenDocumentsAndPages) {
  app.MainFrame()->OnCommand(res::ID_MANUAL);
  app.MainFrame()->OnCommand(res::ID_GETTING_STARTED_DVI);
  app.MainFrame()->OnCommand(res::ID_HOMEPAGE);
  EXPECT_EQ(host.transcript().Texts("shell"),
            (std::vector<std::string>{"manual.pdf", "gettingStartedDVI.pdf",
                                      "https://genarium.example.org/"}));
  host.script().message("Feature is not currently implemented").expect_caption("Genarium");
  app.MainFrame()->OnCommand(res::ID_NEW_WIZARD);
  host.Finish();
}

TEST_F(ShellTest, ViewContextMenuIsTheEditMenuAndDoesNothing) {
  host.popup_answer = res::ID_EDIT_COPY;
  app.MainFrame()->OnViewContextMenu(100, 100);
  EXPECT_EQ(host.transcript().Texts("popup"), std::vector<std::string>{"119"});
  host.Finish();
}

TEST_F(ShellTest, PrintingTheEmptyViewGoesToThePlatform) {
  CMainFrame& frame = *app.MainFrame();
  for (int id : {res::ID_FILE_PRINT, res::ID_FILE_PRINT_PREVIEW, res::ID_FILE_PRINT_SETUP}) {
    EXPECT_TRUE(frame.OnCommand(id)) << id;
  }
  EXPECT_EQ(host.transcript().Texts("print"),
            (std::vector<std::string>{"print", "preview", "setup"}));
  host.Finish();
}

TEST_F(ShellTest, ExitEndsTheMessageLoop) {
  app.MainFrame()->OnCommand(res::ID_EXIT);
  EXPECT_TRUE(host.QuitPosted());
  EXPECT_EQ(host.QuitCode(), 0);
  host.Finish();
}

}  // namespace
