/*
 * Builds the search page and the subset dialog as function-local statics: each template is
 * constructed on the first call to its accessor, and every later call returns that same object.
 * Rectangles are x, y, width and height in dialog units. Both dialogs keep a 7-unit margin on
 * their right edge, and each has exactly one default button: Close on the search page, Apply in
 * the subset dialog.
 */
#include "resources/familial_search_templates.h"

namespace res {

using ui::ControlKind;

const ui::DialogTemplate& FamilialSearchTemplate() {
    // Layout of the search page: the list ends at 7 + 450 = 457. The two button groups start at
    // 465 and end at 465 + 88 = 553, seven short of the 560 width. The buttons at 472 + 74 = 546
    // stay seven inside each group. Save summary and Export list sit below the Match group, which
    // ends at 114 + 65 = 179.
    static const ui::DialogTemplate t{
        IDD_FAMILIAL_SEARCH,
        "Database search - Perform search",
        {0, 0, 560, 262},
        {
            {ControlKind::Static, IDC_FS_DATABASE_SIZE, "Database size: 0", {7, 7, 200, 10}},
            {ControlKind::Static, IDC_FS_MATCH_COUNT, "Number of matches: 0", {7, 19, 440, 10}},
            {ControlKind::ListView, IDC_FS_MATCHES, "", {7, 32, 450, 200},
             ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::GroupBox, IDC_FS_SEARCH_GROUP, "Search", {465, 28, 88, 82}},
            {ControlKind::Button, IDC_FS_SEARCH, "Search", {472, 40, 74, 14}},
            {ControlKind::Button, IDC_FS_SORT, "Sort", {472, 57, 74, 14}},
            {ControlKind::Button, IDC_FS_SUBSET, "Subset", {472, 74, 74, 14}},
            {ControlKind::Button, IDC_FS_DISPLAY, "Display", {472, 91, 74, 14}},
            {ControlKind::GroupBox, IDC_FS_MATCH_GROUP, "Match", {465, 114, 88, 65}},
            {ControlKind::Button, IDC_FS_VIEW, "View match", {472, 126, 74, 14}},
            {ControlKind::Button, IDC_FS_REPORT_MATCH, "Report match", {472, 143, 74, 14}},
            {ControlKind::Button, IDC_FS_REMOVE, "Remove", {472, 160, 74, 14}},
            {ControlKind::Button, IDC_FS_SUMMARY, "Save summary", {472, 186, 74, 14}},
            {ControlKind::Button, IDC_FS_EXPORT, "Export list", {472, 203, 74, 14}},
            {ControlKind::Button, IDC_FS_PREVIOUS, "<- Previous", {400, 241, 74, 14}},
            {ControlKind::Button, IDC_FS_CLOSE, "&Close", {479, 241, 74, 14}, ui::style::kDefault},
        },
    };
    // The reference stays valid after the call returns, because the static lives until the program
    // ends.
    return t;
}

const ui::DialogTemplate& FamilialSubsetTemplate() {
    // Apply ends at 186 + 50 = 236 and Cancel at 243 + 50 = 293, which lines up with the right
    // edge of both group boxes at 7 + 286 = 293. The parameter edit starts disabled.
    static const ui::DialogTemplate t{
        IDD_FAMILIAL_SUBSET,
        "Database subset",
        {0, 0, 300, 170},
        {
            {ControlKind::GroupBox, IDC_SUBSET_METHOD_GROUP, "Specify method", {7, 7, 286, 48}},
            {ControlKind::Static, IDC_SUBSET_METHOD_LABEL, "Method", {14, 19, 120, 9}},
            {ControlKind::ComboBox, IDC_SUBSET_METHOD, "", {14, 31, 130, 80}},
            {ControlKind::Static, IDC_SUBSET_PARAMETER_LABEL, "Parameter", {156, 19, 120, 9}},
            {ControlKind::Edit, IDC_SUBSET_PARAMETER, "", {156, 31, 80, 12}, ui::style::kDisabled},
            {ControlKind::GroupBox, IDC_SUBSET_INFO_GROUP, "Information", {7, 60, 286, 84}},
            {ControlKind::Static, IDC_SUBSET_INFO, "", {14, 72, 272, 68}},
            {ControlKind::Button, IDC_SUBSET_APPLY, "Apply", {186, 150, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_SUBSET_CANCEL, "Cancel", {243, 150, 50, 14}},
        },
    };
    return t;
}

}  // namespace res
