/*
 * Builds the dialog templates of the main window's small dialogs: the About box, the case-notes
 * editor and two progress dialogs. Each function keeps its template in a function-local static,
 * built on the first call and returned by reference afterwards, so callers may keep the reference.
 * A control row gives its kind, id, text, a left-top-width-height box and style flags. Id -1 marks
 * controls with no id of their own.
 */
#include "resources/shell_templates.h"

#include "resources/shell_ids.h"
#include "resources/shell_strings.h"
#include "ui/ids.h"

namespace res {

using ui::ControlKind;
namespace style = ui::style;

// Every control fits inside the 190-wide box; for example, the OK button ends at 133 + 50 = 183.
// OK is both the default button and the start of a group.
const ui::DialogTemplate& AboutTemplate() {
  static const ui::DialogTemplate t{
      IDD_ABOUTBOX,
      kAboutTitle,
      {0, 0, 190, 70},
      {{ControlKind::Icon, -1, "", {14, 14, 21, 20}, 0},
       {ControlKind::Static, IDC_ABOUT_VERSION, "Genarium, Version", {42, 14, 140, 8}, 0},
       {ControlKind::Static, -1, "Contact:", {42, 30, 32, 8}, 0},
       {ControlKind::Link, IDC_ABOUT_LINK, kContactAddress, {76, 30, 106, 10}, 0},
       {ControlKind::Button, ui::IDOK, "OK", {133, 49, 50, 14}, style::kDefault | style::kGroup}},
      0};
  return t;
}

// The notes edit field is multi-line, keeps Return as a newline and scrolls vertically. Save and
// Cancel use their own ids rather than ui::IDOK or ui::IDCANCEL.
const ui::DialogTemplate& NotesTemplate() {
  static const ui::DialogTemplate t{
      IDD_NOTES,
      "Case notes",
      {0, 0, 280, 200},
      {{ControlKind::Static, -1, "Project name:", {7, 9, 50, 8}, 0},
       {ControlKind::Edit, IDC_NOTES_PROJECT_NAME, "", {60, 7, 213, 14}, 0},
       {ControlKind::Edit, IDC_NOTES_TEXT, "", {7, 27, 266, 146},
        style::kMultiLine | style::kWantReturn | style::kVScroll},
       {ControlKind::Button, IDC_NOTES_SAVE, "Save", {166, 179, 50, 14}, 0},
       {ControlKind::Button, IDC_NOTES_CANCEL, "Cancel", {223, 179, 50, 14}, 0}},
      0};
  return t;
}

// This dialog has no close box and no button, so the user cannot dismiss it.
// ProgressCancelTemplate is the variant that adds a Cancel button.
const ui::DialogTemplate& ProgressTemplate() {
  static const ui::DialogTemplate t{
      IDD_PROGRESS,
      "Progress",
      {0, 0, 230, 52},
      {{ControlKind::Static, IDC_PROGRESS_STATUS, "Initiating...", {7, 7, 216, 10}, 0},
       {ControlKind::ProgressBar, IDC_PROGRESS_BAR, "", {7, 24, 216, 14}, 0}},
      ui::dialog_style::kNoCloseBox};
  return t;
}

// Uses the same status text and bar, with the same ids, as ProgressTemplate, but is 18 units
// taller to make room for a Cancel button that uses ui::IDCANCEL.
const ui::DialogTemplate& ProgressCancelTemplate() {
  static const ui::DialogTemplate t{
      IDD_PROGRESS_CANCEL,
      "Progress",
      {0, 0, 230, 70},
      {{ControlKind::Static, IDC_PROGRESS_STATUS, "Initiating...", {7, 7, 216, 10}, 0},
       {ControlKind::ProgressBar, IDC_PROGRESS_BAR, "", {7, 24, 216, 14}, 0},
       {ControlKind::Button, ui::IDCANCEL, "Cancel", {173, 46, 50, 14}, 0}},
      ui::dialog_style::kNoCloseBox};
  return t;
}

}  // namespace res
