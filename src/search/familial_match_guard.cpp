#include "search/familial_match_guard.h"

#include "core/project/project_data.h"
#include "ui/services.h"
#include "ui/window.h"

bool DropFamilialMatchesAfterShift(ProjectData& project, ui::Window* owner) {
    if (!project.fs_matches.RemoveAll()) return false;
    if (owner)
        owner->MessageBox(kFamilialMatchesClearedNotice, "Notification");
    else
        ui::MessageBox(kFamilialMatchesClearedNotice, "Notification");
    return true;
}
