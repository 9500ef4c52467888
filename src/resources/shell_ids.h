#pragma once
// Resource ids of the main window's menus, accelerators and toolbars, and of the About box,
// the case-notes dialog and the progress dialog with their controls.

namespace res {

inline constexpr int IDR_MAINFRAME = 128;       // accelerator table, toolbar (low colour)
inline constexpr int IDR_MAINFRAME_256 = 129;   // toolbar (high colour), the one shown
inline constexpr int IDR_GENARIUM_TYPE = 130;   // the main menu
inline constexpr int IDR_POPUP_EDIT = 119;      // the view's context menu

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDC_ABOUT_VERSION = 1469;
inline constexpr int IDC_ABOUT_LINK = 1533;

inline constexpr int IDD_NOTES = 317;
inline constexpr int IDC_NOTES_TEXT = 1009;
inline constexpr int IDC_NOTES_PROJECT_NAME = 1170;
inline constexpr int IDC_NOTES_SAVE = 1010;
inline constexpr int IDC_NOTES_CANCEL = 1013;

inline constexpr int IDD_PROGRESS = 352;
inline constexpr int IDC_PROGRESS_STATUS = 1182;
inline constexpr int IDC_PROGRESS_BAR = 1183;
// The progress window of a loop the user may stop: the same with a Cancel button (IDCANCEL).
inline constexpr int IDD_PROGRESS_CANCEL = 9352;

}  // namespace res
