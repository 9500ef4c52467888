#pragma once
// The familial-search matches name their profile and candidate by position and were scored on
// their typings. Any change that moves persons within the familial-search database or the
// reference profiles (a removal, a move to the profiles, a merge by blind search), or edits one
// of them, would leave matches naming other persons, or none: such a change empties the match
// list, telling the user why.

class ProjectData;
namespace ui {
class Window;
}

// Empties the project's familial-match list, with a notice when it held matches; true when
// matches were removed.
bool DropFamilialMatchesAfterShift(ProjectData& project, ui::Window* owner);
