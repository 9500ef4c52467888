/*
 * Lays out six frequency-database windows as templates, each built once in a function-local static
 * and returned by reference. Four templates are plain brace lists. The mutation model editor and
 * the mutation options instead start from an empty control list, call AppendModelGroups to add the
 * male and female model groups, and then add their own buttons. As a result, both windows carry
 * the same eighteen group controls, with the same ids and places.
 */
#include "resources/database_templates.h"

#include <vector>

namespace res {

using ui::ControlKind;

namespace {

// This is the list-view style used in this file: the selection stays visible and a vertical scroll
// bar is shown. The allele list adds single selection on top.
constexpr unsigned kList = ui::style::kShowSelAlways | ui::style::kVScroll;

// The "Male mutation model" and "Female mutation model" groups side by side, 140 x 110 each.
void AppendModelGroups(std::vector<ui::ControlTemplate>& c) {
    // Each entry holds the ids of one group's nine controls, the group caption, and the left edge
    // x that every control of that group is placed from.
    struct Side {
        int group, model_label, model, rate_label, rate, range_label, range, rate2_label, rate2;
        const char* caption;
        int x;
    };
    // Male starts at x 7 and female at x 153. With width 140, they span 7 to 147 and 153 to 293,
    // leaving 6 between them and 7 to the edge of a 300-wide dialog.
    const Side sides[] = {
        {IDC_MUT_MALE_GROUP, IDC_MUT_MALE_MODEL_LABEL, IDC_MUT_MALE_MODEL, IDC_MUT_MALE_RATE_LABEL,
         IDC_MUT_MALE_RATE, IDC_MUT_MALE_RANGE_LABEL, IDC_MUT_MALE_RANGE, IDC_MUT_MALE_RATE2_LABEL,
         IDC_MUT_MALE_RATE2, "Male mutation model", 7},
        {IDC_MUT_FEMALE_GROUP, IDC_MUT_FEMALE_MODEL_LABEL, IDC_MUT_FEMALE_MODEL, IDC_MUT_FEMALE_RATE_LABEL,
         IDC_MUT_FEMALE_RATE, IDC_MUT_FEMALE_RANGE_LABEL, IDC_MUT_FEMALE_RANGE, IDC_MUT_FEMALE_RATE2_LABEL,
         IDC_MUT_FEMALE_RATE2, "Female mutation model", 153},
    };
    // Each side appends nine controls: the group box, the model label and combo box, then label
    // and bordered edit pairs for rate, range and rate 2. Rows step by 19, with edits at y 52, 71
    // and 90, and each label sits 2 lower than its 13-high edit. Edits run from x + 46 to x + 133,
    // the same right edge as the combo box, 7 inside the group.
    for (const Side& s : sides) {
        const int x = s.x;
        c.push_back({ControlKind::GroupBox, s.group, s.caption, {x, 7, 140, 110}});
        c.push_back({ControlKind::Static, s.model_label, "Model", {x + 7, 20, 40, 9}});
        c.push_back({ControlKind::ComboBox, s.model, "", {x + 7, 31, 126, 100}});
        c.push_back({ControlKind::Static, s.rate_label, "Rate:", {x + 7, 54, 36, 9}});
        c.push_back({ControlKind::Edit, s.rate, "", {x + 46, 52, 87, 13}, ui::style::kBorder});
        c.push_back({ControlKind::Static, s.range_label, "Range:", {x + 7, 73, 36, 9}});
        c.push_back({ControlKind::Edit, s.range, "", {x + 46, 71, 87, 13}, ui::style::kBorder});
        c.push_back({ControlKind::Static, s.rate2_label, "Rate 2:", {x + 7, 92, 36, 9}});
        c.push_back({ControlKind::Edit, s.rate2, "", {x + 46, 90, 87, 13}, ui::style::kBorder});
    }
}

}  // namespace

// The systems list spans x 7 to 327, so the two button groups at 333 sit beside it. Close, at the
// bottom right, is the default button.
const ui::DialogTemplate& AddDatabaseTemplate() {
    static const ui::DialogTemplate t{
        IDD_ADD_DATABASE,
        "Edit database",
        {0, 0, 400, 240},
        {
            {ControlKind::Static, IDC_DB_NAME_LABEL, "Name:", {7, 9, 30, 9}},
            {ControlKind::Edit, IDC_DB_NAME, "", {40, 7, 130, 13}, ui::style::kBorder},
            {ControlKind::Static, IDC_DB_ACTIVE_LABEL, "Active database: ", {180, 9, 66, 9}},
            {ControlKind::ComboBox, IDC_DB_COMBO, "", {248, 7, 145, 100}},
            {ControlKind::ListView, IDC_DB_SYSTEMS, "", {7, 26, 320, 206}, kList},
            {ControlKind::GroupBox, IDC_DB_SYSTEM_GROUP, "Marker/System", {333, 24, 60, 92}},
            {ControlKind::Button, IDC_DB_ADD, "Add", {338, 36, 50, 14}},
            {ControlKind::Button, IDC_DB_EDIT, "Edit", {338, 55, 50, 14}},
            {ControlKind::Button, IDC_DB_REMOVE_SYSTEM, "Remove", {338, 74, 50, 14}},
            {ControlKind::Button, IDC_DB_MUTATIONS, "Mutations", {338, 93, 50, 14}},
            {ControlKind::GroupBox, IDC_DB_DATABASE_GROUP, "Database", {333, 122, 60, 73}},
            {ControlKind::Button, IDC_DB_EXPORT, "Export", {338, 134, 50, 14}},
            {ControlKind::Button, IDC_DB_IMPORT, "Import", {338, 153, 50, 14}},
            {ControlKind::Button, IDC_DB_REMOVE_DATABASE, "Remove", {338, 172, 50, 14}},
            {ControlKind::Button, IDC_DB_CLOSE, "Close", {338, 218, 55, 14}, ui::style::kDefault},
        },
    };
    return t;
}

// The allele list alone adds kSingleSel to the shared list style. The Add allele group at y 182 is
// 32 high and holds the name and frequency edits with Add, while Save and Close sit below it at y
// 226.
const ui::DialogTemplate& AlleleSystemTemplate() {
    // Add is the default button: Enter in the allele fields adds the allele.
    static const ui::DialogTemplate t{
        IDD_ALLELE_SYSTEM,
        "New Marker",
        {0, 0, 262, 250},
        {
            {ControlKind::Static, IDC_SYS_NAME_LABEL, "System name: ", {7, 9, 52, 9}},
            {ControlKind::Edit, IDC_SYS_NAME, "", {62, 7, 115, 13}, ui::style::kBorder},
            {ControlKind::ListView, IDC_SYS_ALLELES, "", {7, 26, 170, 150}, kList | ui::style::kSingleSel},
            {ControlKind::Button, IDC_SYS_EDIT, "&Edit", {185, 26, 70, 14}},
            {ControlKind::Button, IDC_SYS_REMOVE, "&Remove", {185, 45, 70, 14}},
            {ControlKind::Button, IDC_SYS_OPTIONS, "&Options", {185, 64, 70, 14}},
            {ControlKind::Button, IDC_SYS_MUTATIONS, "Mutation models", {185, 83, 70, 14}},
            {ControlKind::GroupBox, IDC_SYS_ADD_GROUP, "Add allele", {7, 182, 248, 32}},
            {ControlKind::Static, IDC_SYS_ALLELE_LABEL, "Name", {14, 196, 24, 9}},
            {ControlKind::Edit, IDC_SYS_ALLELE, "", {40, 194, 58, 13}, ui::style::kBorder},
            {ControlKind::Static, IDC_SYS_FREQUENCY_LABEL, "Frequency", {104, 196, 38, 9}},
            {ControlKind::Edit, IDC_SYS_FREQUENCY, "", {144, 194, 54, 13}, ui::style::kBorder},
            {ControlKind::Button, IDC_SYS_ADD, "Add", {204, 193, 45, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_SYS_SAVE, "&Save", {150, 226, 50, 14}},
            {ControlKind::Button, IDC_SYS_CLOSE, "&Close", {205, 226, 50, 14}},
        },
    };
    return t;
}

// Four label and bordered edit rows step by 19, with edits at y 7, 26, 45 and 64. The 92-wide
// labels end at x 99, three before the edits start at 102. Save is the default button.
const ui::DialogTemplate& AlleleOptionsTemplate() {
    static const ui::DialogTemplate t{
        IDD_ALLELE_OPTIONS,
        "Options",
        {0, 0, 200, 112},
        {
            {ControlKind::Static, IDC_OPT_SIZE_LABEL, "Database size", {7, 9, 92, 9}},
            {ControlKind::Edit, IDC_OPT_SIZE, "", {102, 7, 91, 13}, ui::style::kBorder},
            {ControlKind::Static, IDC_OPT_SILENT_LABEL, "Silent allele frequency", {7, 28, 92, 9}},
            {ControlKind::Edit, IDC_OPT_SILENT, "", {102, 26, 91, 13}, ui::style::kBorder},
            {ControlKind::Static, IDC_OPT_DROPOUT_LABEL, "Dropout probability", {7, 47, 92, 9}},
            {ControlKind::Edit, IDC_OPT_DROPOUT, "", {102, 45, 91, 13}, ui::style::kBorder},
            {ControlKind::Static, IDC_OPT_MAF_LABEL, "Min. allele frequency", {7, 66, 92, 9}},
            {ControlKind::Edit, IDC_OPT_MAF, "", {102, 64, 91, 13}, ui::style::kBorder},
            {ControlKind::Button, IDC_OPT_SAVE, "Save", {88, 90, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_OPT_CANCEL, "Cancel", {143, 90, 50, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& EditMutationModelTemplate() {
    // This is built by an immediately invoked lambda because the model groups come from a loop,
    // not a brace list. The static is set once, on the first call, from the lambda's result.
    static const ui::DialogTemplate t = [] {
        // The height of 148 fits the groups, which end at y 117, and the button row at 126.
        ui::DialogTemplate d{IDD_EDIT_MUTATION_MODEL, "Mutation options", {0, 0, 300, 148}, {}};
        AppendModelGroups(d.controls);
        // The buttons are 50 wide with 5 between them, at x 133, 188 and 243, so Cancel ends at
        // 293, level with the female group's right edge.
        d.controls.push_back({ControlKind::Button, IDC_MUT_SAVE, "Save", {133, 126, 50, 14}, ui::style::kDefault});
        d.controls.push_back({ControlKind::Button, IDC_MUT_DEFAULTS, "Defaults", {188, 126, 50, 14}});
        d.controls.push_back({ControlKind::Button, IDC_MUT_CANCEL, "Cancel", {243, 126, 50, 14}});
        return d;
    }();
    return t;
}

const ui::DialogTemplate& MutationOptionsTemplate() {
    static const ui::DialogTemplate t = [] {
        // This dialog is 16 taller than the editor, 164 against 148, to fit the Change model only
        // check box at y 124 above the button row at 142.
        ui::DialogTemplate d{IDD_MUTATION_OPTIONS, "Mutation options", {0, 0, 300, 164}, {}};
        AppendModelGroups(d.controls);
        d.controls.push_back({ControlKind::CheckBox, IDC_MUT_MODEL_ONLY, "Change model only", {7, 124, 100, 10}});
        d.controls.push_back({ControlKind::Button, IDC_MUT_APPLY_SELECTED, "Apply to selected", {113, 142, 70, 14}});
        d.controls.push_back({ControlKind::Button, IDC_MUT_APPLY_ALL, "Apply to all", {188, 142, 55, 14}});
        d.controls.push_back({ControlKind::Button, IDC_MUT_CLOSE, "Close", {248, 142, 45, 14}, ui::style::kDefault});
        return d;
    }();
    return t;
}

// Male carries kGroup and Female does not, so the two radios form one group starting at Male. The
// matrix list starts at x 57. Mutation to sits above the list at that x, while Mutation from sits
// to its left, from 7 to 55, at y 134, partway down the list's span of 78 to 202.
const ui::DialogTemplate& MutationMatrixTemplate() {
    static const ui::DialogTemplate t{
        IDD_MUTATION_MATRIX,
        "View mutation matrix",
        {0, 0, 360, 230},
        {
            {ControlKind::GroupBox, IDC_MAT_OPTIONS_GROUP, "Options", {7, 7, 110, 32}},
            {ControlKind::ComboBox, IDC_MAT_MARKER, "", {14, 19, 96, 100}},
            {ControlKind::GroupBox, IDC_MAT_GENDER_GROUP, "Gender", {122, 7, 90, 32}},
            {ControlKind::RadioButton, IDC_MAT_MALE, "Male", {129, 21, 36, 10}, ui::style::kGroup},
            {ControlKind::RadioButton, IDC_MAT_FEMALE, "Female", {168, 21, 40, 10}},
            {ControlKind::GroupBox, IDC_MAT_PARAMETERS_GROUP, "Mutation parameters", {217, 7, 136, 56}},
            {ControlKind::Static, IDC_MAT_PARAMETERS, "Parameters", {224, 18, 124, 40}},
            {ControlKind::Static, IDC_MAT_TO_LABEL, "Mutation to", {57, 67, 60, 9}},
            {ControlKind::ListView, IDC_MAT_LIST, "", {57, 78, 296, 124}, kList},
            {ControlKind::Static, IDC_MAT_FROM_LABEL, "Mutation from", {7, 134, 48, 9}},
            {ControlKind::Button, IDC_MAT_EXPORT, "Export", {248, 209, 50, 14}},
            {ControlKind::Button, IDC_MAT_CLOSE, "Close", {303, 209, 50, 14}, ui::style::kDefault},
        },
    };
    return t;
}

}  // namespace res
