#include "resources/shell_menus.h"

#include "resources/command_ids.h"
#include "resources/shell_ids.h"

namespace res {
namespace {

using ui::MenuItem;

MenuItem Item(const char* label, int command, const char* shortcut = "") {
  return MenuItem{label, command, shortcut, {}, false};
}
MenuItem Separator() { return MenuItem{}; }
MenuItem Popup(const char* label, std::vector<MenuItem> items) {
  return MenuItem{label, 0, "", std::move(items), false};
}
MenuItem RecentFiles() {
  MenuItem m = Item("Recent File", ID_FILE_MRU_FILE1);
  m.recent_files = true;
  return m;
}

}  // namespace

const ui::MenuTemplate& MainMenu() {
  static const ui::MenuTemplate menu{
      IDR_GENARIUM_TYPE,
      {Popup("&File",
             {Item("&New Project", ID_NEW_PROJECT, "Ctrl+N"), Item("&New Wizard", ID_NEW_WIZARD),
              Item("&Open...", ID_FILE_OPEN, "Ctrl+O"), Item("&Save", ID_FILE_SAVE, "Ctrl+S"),
              Item("Save &As...", ID_FILE_SAVE_AS), Separator(),
              Item("&Print...", ID_FILE_PRINT), Item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
              Item("P&rint Setup...", ID_FILE_PRINT_SETUP), Separator(),
              Popup("Import data", {Item("Database", ID_IMPORT_DATABASE),
                                    Item("DNA observations", ID_IMPORT_DNA)}),
              Item("Export to R-Genarium", ID_EXPORT_R), Item("Create database", ID_CREATE_DATABASE),
              Item("&Case notes", ID_CASE_NOTES), Item("Advanced", ID_ADVANCED), Separator(),
              RecentFiles(), Separator(), Item("E&xit", ID_EXIT)}),
       Popup("&Edit", {Item("&Undo", ID_EDIT_UNDO, "Ctrl+Z"), Separator(),
                       Item("Cu&t", ID_EDIT_CUT, "Ctrl+X"), Item("&Copy", ID_EDIT_COPY, "Ctrl+C"),
                       Item("&Paste", ID_EDIT_PASTE, "Ctrl+V")}),
       Popup("&Tools",
             {Item("&General DNA data", ID_GENERAL_DNA, "Ctrl+G"),
              Item("Case-related &DNA data", ID_CASE_DNA, "Ctrl+D"),
              Item("P&ersons", ID_PERSONS, "Ctrl+E"),
              Item("&Known relations", ID_KNOWN_RELATIONS, "Ctrl+K"),
              Item("&Pedigrees", ID_PEDIGREES, "Ctrl+P"), Separator(),
              Popup("DVI module", {Item("Add Unidentified Persons", ID_DVI_UNIDENTIFIED, "Ctrl+L"),
                                   Item("Add Reference Families", ID_DVI_FAMILIES),
                                   Item("Search", ID_DVI_SEARCH)}),
              Item("Familial searching (Beta)", ID_FAMILIAL_SEARCH),
              Item("&Blind search", ID_BLIND_SEARCH, "Ctrl+B")}),
       Popup("&Window", {Item("&New Project", ID_WINDOW_NEW), Item("&Status Bar", ID_VIEW_STATUS_BAR)}),
       Popup("&Help", {Item("&Homepage", ID_HOMEPAGE), Item("&Tutorial", ID_TUTORIAL),
                       Item("Manual", ID_MANUAL), Item("Getting started DVI", ID_GETTING_STARTED_DVI),
                       Separator(), Item("&About Genarium", ID_APP_ABOUT)})}};
  return menu;
}

const ui::MenuTemplate& EditContextMenu() {
  static const ui::MenuTemplate menu{
      IDR_POPUP_EDIT,
      {Popup("Edit", {Item("Cu&t", ID_EDIT_CUT), Item("&Copy", ID_EDIT_COPY),
                      Item("&Paste", ID_EDIT_PASTE)})}};
  return menu;
}

const ui::AcceleratorTable& MainAccelerators() {
  using ui::Key;
  using ui::KeyCode;
  namespace mod = ui::mod;
  static const ui::AcceleratorTable table{
      IDR_MAINFRAME,
      {{mod::kCtrl, KeyCode('B'), ID_BLIND_SEARCH},
       {mod::kCtrl, KeyCode('C'), ID_EDIT_COPY},
       {mod::kCtrl, KeyCode(Key::Insert), ID_EDIT_COPY},
       {mod::kShift, KeyCode(Key::Delete), ID_EDIT_CUT},
       {mod::kCtrl, KeyCode('X'), ID_EDIT_CUT},
       {mod::kCtrl, KeyCode('V'), ID_EDIT_PASTE},
       {mod::kShift, KeyCode(Key::Insert), ID_EDIT_PASTE},
       {mod::kAlt, KeyCode(Key::Back), ID_EDIT_UNDO},
       {mod::kCtrl, KeyCode('Z'), ID_EDIT_UNDO},
       {mod::kCtrl, KeyCode('N'), ID_NEW_PROJECT_KEY},
       {mod::kCtrl, KeyCode('O'), ID_FILE_OPEN},
       {mod::kCtrl, KeyCode('S'), ID_FILE_SAVE},
       {mod::kNone, KeyCode(Key::Return), ID_ENTER_KEY},
       {mod::kNone, KeyCode(Key::F6), ID_NEXT_PANE},
       {mod::kShift, KeyCode(Key::F6), ID_PREV_PANE},
       {mod::kCtrl, KeyCode('D'), ID_CASE_DNA},
       {mod::kCtrl, KeyCode('G'), ID_GENERAL_DNA},
       {mod::kCtrl, KeyCode('K'), ID_KNOWN_RELATIONS},
       {mod::kCtrl, KeyCode('P'), ID_PEDIGREES},
       {mod::kCtrl, KeyCode('E'), ID_PERSONS},
       {mod::kCtrl, KeyCode('L'), ID_DVI_UNIDENTIFIED}}};
  return table;
}

const ui::ToolbarTemplate& MainToolbar() {
  static const ui::ToolbarTemplate bar{
      IDR_MAINFRAME_256,
      {{ID_NEW_PROJECT_KEY, "new"}, {ID_FILE_OPEN, "open"}, {ID_FILE_SAVE, "save"}, {0, ""},
       {ID_GENERAL_DNA, "database"}, {ID_PERSONS, "persons"}, {ID_CASE_DNA, "dna"},
       {ID_KNOWN_RELATIONS, "relations"}, {ID_PEDIGREES, "pedigrees"}, {0, ""},
       {ID_BLIND_SEARCH, "search"}, {0, ""},
       {ID_DVI_UNIDENTIFIED, "dvi"}, {ID_APP_ABOUT, "about"}, {0, ""},
       {ID_TOOLBAR_SPARE, "help"}}};
  return bar;
}

}  // namespace res
