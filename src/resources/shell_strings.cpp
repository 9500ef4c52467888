/*
 * Looks up a command id in a switch and returns its prompt text: a status-bar description and,
 * after a newline, a short tooltip. A few commands give only the description, with no newline
 * part. The recent-file commands share one prompt across their id range, and any other id gets an
 * empty string, never null.
 */
#include "resources/shell_strings.h"

#include "resources/command_ids.h"

namespace res {

// Every result is a string literal with static storage, so callers may keep the pointer. Ids
// listed in the switch return at once; only the default case goes on to the range check below.
const char* CommandPrompt(int id) {
  switch (id) {
    case ID_NEW_PROJECT: return "Open new project\nNew Project";
    case ID_NEW_PROJECT_KEY: return "Create a new project\nNew";
    case ID_NEW_WIZARD: return "Start Wizard\nStart Wizard";
    case ID_FILE_NEW: return "Create a new document\nNew";
    case ID_FILE_OPEN: return "Open an existing project\nOpen";
    case ID_FILE_SAVE: return "Save the project\nSave";
    case ID_FILE_PRINT: return "Print the active document\nPrint";
    case ID_FILE_PRINT_PREVIEW: return "Display full pages\nPrint Preview";
    case ID_FILE_PRINT_SETUP: return "Change the printer and printing options\nPrint Setup";
    case ID_CASE_NOTES: return "Display Case notes";
    case ID_EDIT_UNDO: return "Undo the last action\nUndo";
    case ID_EDIT_CUT: return "Cut the selection and put it on the Clipboard\nCut";
    case ID_EDIT_COPY: return "Copy the selection and put it on the Clipboard\nCopy";
    case ID_EDIT_PASTE: return "Insert Clipboard contents\nPaste";
    case ID_GENERAL_DNA: return "Edit General DNA data\nGeneral DNA data";
    case ID_CASE_DNA: return "Edit Case-related DNA data\nCase DNA data";
    case ID_PERSONS: return "Edit the persons involved in the current project\nPersons";
    case ID_KNOWN_RELATIONS: return "Edit the known relations\nKnown relations";
    case ID_PEDIGREES: return "Create pedigrees\nPedigrees";
    case ID_DVI_UNIDENTIFIED: return "Opens the DVI interface\nDVI module";
    case ID_BLIND_SEARCH: return "Scan a given dataset for relationships\nBlind search";
    case ID_WINDOW_NEW: return "Open another window for the active document\nNew Window";
    case ID_VIEW_STATUS_BAR: return "Show or hide the status bar\nToggle Status Bar";
    case ID_TUTORIAL: return "See the tutorial";
    case ID_APP_ABOUT: return "Display program information, version number and copyright\nAbout";
    case ID_START_DVI: return "Start DVI module";
    case ID_EDIT_MUTATION_MODELS: return "Edit Mutation models";
    case ID_EDIT_PREFERENCES: return "Edit Preferences";
    default: break;
  }
  // Any id from ID_FILE_MRU_FILE1 through ID_FILE_MRU_FILE4 inclusive gets this prompt, including
  // any id whose value lies between those two.
  if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) return "Open this document";
  return "";
}

}  // namespace res
