/*
 * Builds the fixed layouts of the database-creation window and of its import progress window as
 * dialog templates. Each function fills a function-local static on its first call and returns a
 * reference to it, so later calls get the same object, which lives until the program ends.
 */
#include "resources/create_database_templates.h"

namespace res {

using ui::ControlKind;

const ui::DialogTemplate& CreateDatabaseTemplate() {
    // Both list views use this style, which keeps the selection shown and adds a vertical scroll
    // bar.
    constexpr unsigned kList = ui::style::kShowSelAlways | ui::style::kVScroll;
    // Rectangles read left, top, width, height. The samples list at {14, 19, 100, 181} ends at y
    // 200, inside the Samples group spanning 7 to 207. The two-line Check data button is 24 high,
    // so Statistics starts at 38 + 24 + 5 = 67.
    static const ui::DialogTemplate t{
        IDD_CREATE_DATABASE,
        "Create database",
        {0, 0, 478, 214},
        {
            {ControlKind::GroupBox, IDC_CDB_SAMPLE_GROUP, "Samples", {7, 7, 163, 200}},
            {ControlKind::ListView, IDC_CDB_SAMPLES, "", {14, 19, 100, 181}, kList},
            {ControlKind::Button, IDC_CDB_IMPORT, "Import", {120, 19, 44, 14}},
            {ControlKind::Button, IDC_CDB_EDIT_SAMPLE, "Edit", {120, 38, 44, 14}},
            {ControlKind::Button, IDC_CDB_REMOVE_SAMPLE, "Remove", {120, 57, 44, 14}},
            {ControlKind::Button, IDC_CDB_REMOVE_ALL, "Remove all", {120, 76, 44, 14}},
            {ControlKind::GroupBox, IDC_CDB_MARKER_GROUP, "Markers", {176, 7, 217, 200}},
            {ControlKind::ListView, IDC_CDB_MARKERS, "", {183, 19, 160, 181}, kList},
            {ControlKind::Button, IDC_CDB_EDIT_MARKER, "Edit", {349, 19, 38, 14}},
            {ControlKind::Button, IDC_CDB_REMOVE_MARKER, "Remove", {349, 38, 38, 14}},
            {ControlKind::GroupBox, IDC_CDB_ACTION_GROUP, "Actions", {399, 7, 72, 200}},
            {ControlKind::Button, IDC_CDB_CREATE, "Create", {406, 19, 58, 14}},
            {ControlKind::Button, IDC_CDB_CHECK, "Check\ndata", {406, 38, 58, 24}},
            {ControlKind::Button, IDC_CDB_STATISTICS, "Statistics", {406, 67, 58, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& ImportProgressTemplate() {
    // Created with kNoCloseBox, and Cancel is the only button among its three controls.
    static const ui::DialogTemplate t{
        IDD_IMPORT_PROGRESS,
        "Import",
        {0, 0, 230, 66},
        {
            {ControlKind::Static, IDC_IMP_STATUS, "", {7, 7, 216, 10}},
            {ControlKind::ProgressBar, IDC_IMP_BAR, "", {7, 22, 216, 14}},
            {ControlKind::Button, IDC_IMP_CANCEL, "Cancel", {173, 45, 50, 14}},
        },
        ui::dialog_style::kNoCloseBox};
    return t;
}

}  // namespace res
