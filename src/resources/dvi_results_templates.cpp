/*
 * Lays out the DVI results window, the match limit window and the match confirmation window as
 * templates. Each is built once in a function-local static and returned by reference. The results
 * window's two static texts start with placeholder captions: an Untitled project and a match count
 * of 0.
 */
#include "resources/dvi_results_templates.h"

namespace res {

using ui::ControlKind;

// The match list spans x 7 to 427, and both button groups start at 434. In the Match group, the
// 68-wide buttons step by 16 from y 140 to 220. Close, the default button, ends at 446 + 68 = 514
// of the 520 width, and Previous ends 8 before it.
const ui::DialogTemplate& DviResultsTemplate() {
    static const ui::DialogTemplate t{
        IDD_DVI_RESULTS,
        "DVI module - Results",
        {0, 0, 520, 262},
        {
            {ControlKind::Static, IDC_DVI_PROJECT, "Project name is: Untitled", {7, 7, 400, 10}},
            {ControlKind::Static, IDC_DVI_COUNT, "Number of matches: 0", {7, 19, 400, 10}},
            {ControlKind::ListView, IDC_DVI_MATCHES, "", {7, 32, 420, 200},
             ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::GroupBox, IDC_DVI_SEARCH_GROUP, "Search", {434, 28, 80, 96}},
            {ControlKind::Button, IDC_DVI_SEARCH, "Search", {440, 40, 68, 14}},
            {ControlKind::Button, IDC_DVI_QUICK_SCAN, "Quick scan", {440, 58, 68, 14}},
            {ControlKind::Button, IDC_DVI_SORT, "Sort", {440, 76, 68, 14}},
            {ControlKind::Button, IDC_DVI_THRESHOLD, "Apply threshold", {440, 94, 68, 14}},
            {ControlKind::GroupBox, IDC_DVI_MATCH_GROUP, "Match", {434, 128, 80, 110}},
            {ControlKind::Button, IDC_DVI_DISPLAY, "Display", {440, 140, 68, 14}},
            {ControlKind::Button, IDC_DVI_VIEW, "View match", {440, 156, 68, 14}},
            {ControlKind::Button, IDC_DVI_CONFIRM, "Confirm match", {440, 172, 68, 14}},
            {ControlKind::Button, IDC_DVI_REMOVE, "Remove", {440, 188, 68, 14}},
            {ControlKind::Button, IDC_DVI_REPORT, "Create report", {440, 204, 68, 14}},
            {ControlKind::Button, IDC_DVI_EXPORT, "Export list", {440, 220, 68, 14}},
            {ControlKind::Button, IDC_DVI_PREVIOUS, "<- Previous", {370, 241, 68, 14}},
            {ControlKind::Button, IDC_DVI_CLOSE, "&Close", {446, 241, 68, 14}, ui::style::kDefault},
        },
    };
    return t;
}

// Update is the default button. The limit edit and the kind combo box share the row at y 7, left
// to right after the label.
const ui::DialogTemplate& MatchLimitTemplate() {
    static const ui::DialogTemplate t{
        IDD_MATCH_LIMIT,
        "Set match limit",
        {0, 0, 180, 66},
        {
            {ControlKind::Static, IDC_MATCH_LABEL, "Threshold/Limit", {7, 9, 60, 10}},
            {ControlKind::Edit, IDC_MATCH_LIMIT, "", {70, 7, 50, 12}},
            {ControlKind::ComboBox, IDC_MATCH_KIND, "", {126, 7, 48, 60}},
            {ControlKind::Button, IDC_MATCH_UPDATE, "Update", {66, 45, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_MATCH_CANCEL, "Cancel", {123, 45, 50, 14}},
        },
    };
    return t;
}

// The person combo box under the merge label is the only control in these templates created with
// kDisabled. The match text static is 30 high, against 10 for the merge label. Confirm is the
// default button.
const ui::DialogTemplate& ConfirmMatchTemplate() {
    static const ui::DialogTemplate t{
        IDD_CONFIRM_MATCH,
        "Confirm match",
        {0, 0, 260, 160},
        {
            {ControlKind::GroupBox, IDC_CONFIRM_ACTION_GROUP, "Action", {7, 7, 246, 32}},
            {ControlKind::ComboBox, IDC_CONFIRM_ACTION, "", {14, 19, 232, 80}},
            {ControlKind::GroupBox, IDC_CONFIRM_MATCH_GROUP, "Match", {7, 44, 246, 88}},
            {ControlKind::Static, IDC_CONFIRM_TEXT, "", {14, 56, 232, 30}},
            {ControlKind::Static, IDC_CONFIRM_MERGE_LABEL, "Merge PM- with AM-person", {14, 92, 232, 10}},
            {ControlKind::ComboBox, IDC_CONFIRM_PERSON, "", {14, 104, 232, 80}, ui::style::kDisabled},
            {ControlKind::Button, IDC_CONFIRM_CONFIRM, "Confirm", {89, 139, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_CONFIRM_REPORT, "Report", {146, 139, 50, 14}},
            {ControlKind::Button, IDC_CONFIRM_CANCEL, "Cancel", {203, 139, 50, 14}},
        },
    };
    return t;
}

}  // namespace res
