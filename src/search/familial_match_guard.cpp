#include "search/familial_match_guard.h"

#include "core/project/project_data.h"
#include "ui/services.h"
#include "ui/window.h"

bool DropFamilialMatchesAfterShift(ProjectData& project, ui::Window* owner) {
    if (project.fs_matches.IsEmpty()) return false;
    project.fs_matches.RemoveAll();
    const char* text =
        "The familial-search database or the reference profiles have changed, so the matches of the last "
        "familial search no longer name the right persons; they were removed. Search again to find the "
        "matches of the current data.";
    if (owner)
        owner->MessageBox(text, "Notification");
    else
        ui::MessageBox(text, "Notification");
    return true;
}
