#pragma once
// Identifiers shared by every window of the program: dialog end codes and answers,
// message-box button sets, the notifications a control sends, and the framework command ids
// that the main frame handles itself.

namespace ui {

// End codes of dialogs and answers of message boxes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Button sets of a message box (the low bits of its type). No icon flags are used.
inline constexpr unsigned MB_OK = 0;
inline constexpr unsigned MB_OKCANCEL = 1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 2;
inline constexpr unsigned MB_YESNOCANCEL = 3;
inline constexpr unsigned MB_YESNO = 4;
inline constexpr unsigned MB_RETRYCANCEL = 5;
inline constexpr unsigned MB_TYPEMASK = 0x0F;

// The answer of a message box closed without pressing a button (Escape or its close box): its
// Cancel where it has one; a box without one gives its only or its last way out (OK, No, Ignore).
// A question that must be able to stop what asked it therefore offers Cancel.
constexpr int ClosedMessageBoxAnswer(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    default: return IDCANCEL;
  }
}

// What a control tells its dialog. User input only: programmatic changes send nothing,
// except that setting an edit's text sends Change.
enum class Notify {
  Click,         // button, check box, radio button pressed; also a menu or accelerator command
  DoubleClick,   // double click on a list view row (after the row was selected)
  Change,        // an edit's text changed
  SelChange,     // a drop-down list's selection changed
  RowClick,      // a click on a list view row (row -1: empty area)
  ColumnClick,   // a click on a list view column header
  LinkClick,     // a link control was followed
};

// Command ids the platform itself knows.
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57619;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

}  // namespace ui
