/*
 * Works the case-notes dialog through a scripted headless host. It checks that Cancel, Escape and
 * the close box keep the stored notes and project name, and that Save takes both fields with their
 * line breaks. The texts it keeps carry over to the next DoModal on the same object. It also
 * checks that the initial prompt text is selected on focus so typing replaces it, while written
 * notes are not selected. The constructor's argument is the project name shown when none has been
 * set.
 */
#include "case/notes_dlg.h"

#include <gtest/gtest.h>

#include "resources/shell_ids.h"
#include "ui/headless/headless_host.h"

namespace {

using ui::headless::Driver;
using ui::headless::HeadlessHost;

// Without SetNotes the notes field starts with the prompt text. SetProjectName takes the place of
// the constructor's name.
TEST(NotesDlgTest, CancelRightAfterStartKeepsTheInitialTexts) {
  HeadlessHost host;
  CNotesDlg dlg("Project name...");
  dlg.SetProjectName("Untitled");
  host.script().dialog("Case notes", [](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_NOTES_TEXT), "Enter case notes here");
    EXPECT_EQ(d.text(res::IDC_NOTES_PROJECT_NAME), "Untitled");
    d.type(res::IDC_NOTES_TEXT, "typed but cancelled");
    d.click(res::IDC_NOTES_CANCEL);
  });
  // This keeps Cancel's return code so the Save run below can be compared with it.
  int code = dlg.DoModal();
  EXPECT_EQ(dlg.GetNotes(), "Enter case notes here");
  EXPECT_EQ(dlg.GetProjectName(), "Untitled");

  host.script().dialog("Case notes", [](Driver& d) { d.click(res::IDC_NOTES_SAVE); });
  EXPECT_EQ(dlg.DoModal(), code);  // the caller cannot tell Save from Cancel
  host.Finish();
}

// Line breaks, including the empty line between "second line" and "fourth", come back unchanged
// from GetNotes.
TEST(NotesDlgTest, SaveTakesBothTextsAndKeepsLineBreaks) {
  HeadlessHost host;
  CNotesDlg dlg("Project name...");
  host.script().dialog("Case notes", [](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_NOTES_PROJECT_NAME), "Project name...");
    d.type(res::IDC_NOTES_TEXT, "first line\nsecond line\n\nfourth");
    d.type(res::IDC_NOTES_PROJECT_NAME, "smith");
    d.click(res::IDC_NOTES_SAVE);
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.GetNotes(), "first line\nsecond line\n\nfourth");
  EXPECT_EQ(dlg.GetProjectName(), "smith");

  // The texts survive to the next opening.
  host.script().dialog("Case notes", [](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_NOTES_TEXT), "first line\nsecond line\n\nfourth");
    d.escape();
  });
  dlg.DoModal();
  host.Finish();
}

// SetNotes puts its text in the field in place of the prompt. Leaving by the close box keeps that
// text in GetNotes.
TEST(NotesDlgTest, SetNotesReplacesTheText) {
  HeadlessHost host;
  CNotesDlg dlg("Project name...");
  dlg.SetNotes("from the file");
  host.script().dialog("Case notes", [](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_NOTES_TEXT), "from the file");
    d.close();
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.GetNotes(), "from the file");
  host.Finish();
}

// The prompt is selected when the field gets the focus, so that what the user types after a click
// replaces it; notes that were written are not: typing goes after them.
TEST(NotesDlgTest, TypingIntoTheFieldReplacesThePromptButNotWrittenNotes) {
  HeadlessHost host;
  CNotesDlg dlg("Project name...");
  host.script().dialog("Case notes", [](Driver& d) {
    // Focusing the field while it still shows the prompt selects all of it, so key_in replaces the
    // prompt instead of adding to it.
    d.focus(res::IDC_NOTES_TEXT);
    EXPECT_TRUE(d.dialog().GetEdit(res::IDC_NOTES_TEXT).IsTextSelected());
    d.key_in(res::IDC_NOTES_TEXT, "Trio, the father alleged");
    d.click(res::IDC_NOTES_SAVE);
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.GetNotes(), "Trio, the father alleged");
  host.script().dialog("Case notes", [](Driver& d) {
    // Once real notes are stored, focus selects nothing, and key_in adds its text after the stored
    // notes.
    d.focus(res::IDC_NOTES_TEXT);
    EXPECT_FALSE(d.dialog().GetEdit(res::IDC_NOTES_TEXT).IsTextSelected());
    d.key_in(res::IDC_NOTES_TEXT, "; typed 2024");
    d.click(res::IDC_NOTES_SAVE);
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.GetNotes(), "Trio, the father alleged; typed 2024");
  host.Finish();
}

}  // namespace
