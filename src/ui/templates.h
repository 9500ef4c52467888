#pragma once
// Declarative descriptions of the program's windows: dialog templates with their controls,
// menus, accelerator tables and toolbars. Geometry is in dialog units (a quarter of the
// average character width, an eighth of the character height); the headless host ignores it.

#include <string>
#include <vector>

namespace ui {

enum class ControlKind {
  Static,       // a label
  GroupBox,     // a frame with a caption
  Button,       // a push button
  CheckBox,     // toggles itself before its click reaches the dialog
  RadioButton,  // checks itself and clears the others of its group before its click
  Edit,         // one-line or multi-line text
  ComboBox,     // drop-down list (no typing)
  ListView,     // report view: columns, rows, cells, selection
  ProgressBar,
  Link,         // a hyperlink with a target
  Icon,         // the program icon
};

// Style bits of a control; not every bit applies to every kind.
namespace style {
inline constexpr unsigned kDefault = 1u << 0;      // Button: the default button (Enter presses it)
inline constexpr unsigned kGroup = 1u << 1;        // starts a new radio group / tab group
inline constexpr unsigned kDisabled = 1u << 2;     // created disabled
inline constexpr unsigned kHidden = 1u << 3;       // created hidden
inline constexpr unsigned kMultiLine = 1u << 4;    // Edit: several lines
inline constexpr unsigned kWantReturn = 1u << 5;   // Edit: Enter starts a new line
inline constexpr unsigned kVScroll = 1u << 6;      // Edit, ListView: vertical scroll bar
inline constexpr unsigned kReadOnly = 1u << 7;     // Edit
inline constexpr unsigned kNumber = 1u << 8;       // Edit: digits only
inline constexpr unsigned kPassword = 1u << 9;     // Edit
inline constexpr unsigned kSingleSel = 1u << 10;   // ListView: one row at a time
inline constexpr unsigned kShowSelAlways = 1u << 11;  // ListView: selection visible without focus
inline constexpr unsigned kNoHeader = 1u << 12;    // ListView
inline constexpr unsigned kSort = 1u << 13;        // ComboBox: entries kept sorted
inline constexpr unsigned kCenter = 1u << 14;      // Static: centred text
inline constexpr unsigned kRight = 1u << 15;       // Static: right-aligned text
inline constexpr unsigned kBorder = 1u << 16;      // Static, Edit: sunken border
}  // namespace style

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct ControlTemplate {
  ControlKind kind = ControlKind::Static;
  int id = -1;          // -1: a label nobody addresses
  std::string text;     // caption, initial text, or a link's target
  Rect rect;
  unsigned styles = 0;
};

// Window-level style bits of a dialog.
namespace dialog_style {
inline constexpr unsigned kNoCloseBox = 1u << 0;
inline constexpr unsigned kResizable = 1u << 1;
}  // namespace dialog_style

struct DialogTemplate {
  int id = 0;
  std::string title;
  Rect rect;            // x, y ignored; w, h the client size
  std::vector<ControlTemplate> controls;
  unsigned styles = 0;
};

// A menu entry: a command (id > 0), a separator (id 0, empty label) or a sub-menu (items).
struct MenuItem {
  std::string label;      // with '&' before the mnemonic
  int command = 0;
  std::string shortcut;   // as shown, e.g. "Ctrl+N"
  std::vector<MenuItem> items;
  bool recent_files = false;  // placeholder replaced by the recent-file entries
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItem> items;  // the top-level pop-ups
};

// Keys of accelerators: letters and digits by their upper-case character, others named.
enum class Key : int {
  Back = 0x08, Return = 0x0D, Insert = 0x2D, Delete = 0x2E,
  F1 = 0x70, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
inline constexpr int KeyCode(char c) { return static_cast<unsigned char>(c); }
inline constexpr int KeyCode(Key k) { return static_cast<int>(k); }

namespace mod {
inline constexpr unsigned kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4;
}

struct Accelerator {
  unsigned modifiers = 0;
  int key = 0;  // KeyCode(...)
  int command = 0;
};

struct AcceleratorTable {
  int id = 0;
  std::vector<Accelerator> keys;
};

// A toolbar: command ids in order, 0 for a separator. Each command's picture is named by
// ToolButton::art, a stock image name the backend maps to its own pictures.
struct ToolButton {
  int command = 0;
  std::string art;   // "new", "open", "save", "about", "find", "people", ...
};

struct ToolbarTemplate {
  int id = 0;
  std::vector<ToolButton> buttons;
};

}  // namespace ui
