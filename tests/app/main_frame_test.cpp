#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "resources/command_ids.h"
#include "resources/shell_menus.h"

namespace {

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

// The desktop binds a shortcut through the menu item that shows it: a Ctrl+letter key of the
// accelerator table whose command is in the menu must be shown there, or the key does nothing
// and nobody can see that it exists.
void CollectShortcuts(const std::vector<ui::MenuItem>& items, std::map<int, std::string>& out) {
  for (const ui::MenuItem& m : items) {
    if (m.command) out[m.command] = m.shortcut;
    CollectShortcuts(m.items, out);
  }
}

TEST(MainMenuTest, EveryCtrlLetterKeyIsShownOnItsMenuItem) {
  std::map<int, std::string> shown;
  CollectShortcuts(res::MainMenu().items, shown);
  int checked = 0;
  for (const ui::Accelerator& a : res::MainAccelerators().keys) {
    if (a.modifiers != ui::mod::kCtrl || a.key < 'A' || a.key > 'Z') continue;
    // Ctrl+N has a command id of its own that runs New Project.
    const int command = a.command == res::ID_NEW_PROJECT_KEY ? res::ID_NEW_PROJECT : a.command;
    const auto item = shown.find(command);
    if (item == shown.end()) continue;
    EXPECT_EQ(item->second, std::string("Ctrl+") + static_cast<char>(a.key)) << command;
    ++checked;
  }
  EXPECT_EQ(checked, 14);
  EXPECT_EQ(shown[res::ID_DVI_UNIDENTIFIED], "Ctrl+L");
}

}  // namespace
