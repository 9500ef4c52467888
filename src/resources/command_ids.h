#pragma once
// Command ids of the menus, accelerators and toolbar. The framework-style ids (576xx, 593xx)
// keep their customary values so the prompts and menus read like the platform's own.

namespace res {

// File
inline constexpr int ID_NEW_PROJECT = 32819;
inline constexpr int ID_NEW_PROJECT_KEY = 32841;   // the Ctrl+N accelerator and toolbar button
inline constexpr int ID_NEW_WIZARD = 32788;
inline constexpr int ID_FILE_NEW = 57600;          // the framework's new empty document
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 32784;
inline constexpr int ID_FILE_SAVE_AS = 32820;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_IMPORT_DATABASE = 32798;
inline constexpr int ID_IMPORT_DNA = 32799;
inline constexpr int ID_EXPORT_R = 32859;
inline constexpr int ID_CREATE_DATABASE = 32856;
inline constexpr int ID_CASE_NOTES = 32782;
inline constexpr int ID_ADVANCED = 32822;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_FILE4 = 57619;
inline constexpr int ID_EXIT = 32845;
inline constexpr int ID_APP_EXIT = 57665;          // the framework's exit (closes the main window)

// Edit
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;

// Tools
inline constexpr int ID_GENERAL_DNA = 32777;
inline constexpr int ID_CASE_DNA = 32774;
inline constexpr int ID_PERSONS = 32772;
inline constexpr int ID_KNOWN_RELATIONS = 32778;
inline constexpr int ID_PEDIGREES = 32775;
inline constexpr int ID_DVI_UNIDENTIFIED = 32805;
inline constexpr int ID_DVI_FAMILIES = 32806;
inline constexpr int ID_DVI_SEARCH = 32807;
inline constexpr int ID_FAMILIAL_SEARCH = 32861;
inline constexpr int ID_BLIND_SEARCH = 32808;
// The older four-page DVI wizard: commands without menu entries.
inline constexpr int ID_OLD_DVI_REFERENCES = 32793;
inline constexpr int ID_OLD_DVI_UNIDENTIFIED = 32794;
inline constexpr int ID_OLD_DVI_PEDIGREES = 32795;
inline constexpr int ID_OLD_DVI_RESULTS = 32796;
// Prompts only, no handler.
inline constexpr int ID_START_DVI = 32781;
inline constexpr int ID_EDIT_MUTATION_MODELS = 32785;
inline constexpr int ID_EDIT_PREFERENCES = 32787;

// Window
inline constexpr int ID_WINDOW_NEW = 57648;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_WINDOW_MANAGER = 131;
inline constexpr int ID_VIEW_CUSTOMIZE = 126;

// Help
inline constexpr int ID_HOMEPAGE = 32779;
inline constexpr int ID_TUTORIAL = 32780;
inline constexpr int ID_MANUAL = 32855;
inline constexpr int ID_GETTING_STARTED_DVI = 32854;
inline constexpr int ID_APP_ABOUT = 57664;

// Accelerator and toolbar ids without a handler.
inline constexpr int ID_ENTER_KEY = 32842;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_TOOLBAR_SPARE = 32846;

}  // namespace res
