/*
 * Builds four familial-searching dialog templates, each as a function-local static inside its
 * accessor, constructed on the first call and returned by reference afterwards. Every dialog keeps
 * 7 units of margin at its left and right edges. kGroup marks the first control of a group: it
 * sits on each Male radio, while Female follows without it. Where an Is mixture check box comes
 * next, it carries kGroup again, so it is not part of the gender radios. Each dialog has exactly
 * one default button.
 */
#include "resources/familial_templates.h"

namespace res {

using ui::ControlKind;
namespace style = ui::style;

const ui::DialogTemplate& FamilialDatabaseTemplate() {
    // The list and the add group share the span from 7 to 377. The action column starts at 385 and
    // is 78 wide, so it ends at 463, seven short of the 470 width. Actions step 18 units from y 7
    // to 115, which is a 14-unit button plus a 4-unit gap. Close and Next sit at y 252 and end at
    // 266, inside the 270 height.
    static const ui::DialogTemplate t{
        IDD_FS_DATABASE,
        "Familial searching - Import database",
        {0, 0, 470, 270},
        {
            {ControlKind::ListView, IDC_FSDB_LIST, "", {7, 7, 370, 170}, style::kShowSelAlways | style::kVScroll},
            {ControlKind::Static, IDC_FSDB_SIZE, "", {7, 181, 200, 9}},
            {ControlKind::GroupBox, IDC_FSDB_ADD_GROUP, "Add person to database", {7, 194, 370, 54}},
            {ControlKind::Edit, IDC_FSDB_NAME, "", {14, 208, 130, 14}},
            {ControlKind::GroupBox, IDC_FSDB_GENDER_GROUP, "Gender", {152, 202, 80, 40}},
            {ControlKind::RadioButton, IDC_FSDB_MALE, "Male", {158, 213, 60, 10}, style::kGroup},
            {ControlKind::RadioButton, IDC_FSDB_FEMALE, "Female", {158, 227, 60, 10}},
            {ControlKind::CheckBox, IDC_FSDB_MIXTURE, "Is mixture", {240, 210, 60, 10}, style::kGroup},
            {ControlKind::Button, IDC_FSDB_ADD, "Add", {310, 208, 60, 14}, style::kDefault},
            {ControlKind::Button, IDC_FSDB_EDIT_PERSON, "Edit Person", {385, 7, 78, 14}},
            {ControlKind::Button, IDC_FSDB_EDIT_DNA, "Edit DNA", {385, 25, 78, 14}},
            {ControlKind::Button, IDC_FSDB_COMPARE, "Compare", {385, 43, 78, 14}},
            {ControlKind::Button, IDC_FSDB_REMOVE, "Remove", {385, 61, 78, 14}},
            {ControlKind::Button, IDC_FSDB_IMPORT, "Import", {385, 79, 78, 14}},
            {ControlKind::Button, IDC_FSDB_BLIND_SEARCH, "Blind search", {385, 97, 78, 14}},
            {ControlKind::Button, IDC_FSDB_FIND, "Find", {385, 115, 78, 14}},
            {ControlKind::Button, IDC_FSDB_CLOSE, "&Close", {329, 252, 64, 14}},
            {ControlKind::Button, IDC_FSDB_NEXT, "Next ->", {399, 252, 64, 14}},
        },
    };
    // The reference stays valid after return because the static outlives the call.
    return t;
}

const ui::DialogTemplate& FamilialProfilesTemplate() {
    // The left group spans x 7 to 307 and holds the list (14 to 234) and a button column (240 to
    // 300). Set known contributor is 22 high for its two lines, so Import sits at 91 + 22 + 4 =
    // 117 rather than at the usual 18-unit step. The Direct match group (390 to 546) is nested
    // inside Search options (314 to 553). The Scale versus radios step 16 units from 115 to 163,
    // with kGroup on Unrelated only. The relations list has no vertical scroll style.
    static const ui::DialogTemplate t{
        IDD_FS_PROFILES,
        "Familial searching - Options",
        {0, 0, 560, 300},
        {
            {ControlKind::GroupBox, IDC_FSP_PROFILES_GROUP, "Profiles/Persons", {7, 7, 300, 266}},
            {ControlKind::ListView, IDC_FSP_LIST, "", {14, 19, 220, 170}, style::kShowSelAlways | style::kVScroll},
            {ControlKind::Button, IDC_FSP_EDIT_PERSON, "Edit Person", {240, 19, 60, 14}},
            {ControlKind::Button, IDC_FSP_EDIT_DNA, "Edit DNA", {240, 37, 60, 14}},
            {ControlKind::Button, IDC_FSP_REMOVE, "Remove", {240, 55, 60, 14}},
            {ControlKind::Button, IDC_FSP_REMOVE_ALL, "Remove all", {240, 73, 60, 14}},
            {ControlKind::Button, IDC_FSP_KNOWN, "Set known\ncontributor", {240, 91, 60, 22}},
            {ControlKind::Button, IDC_FSP_IMPORT, "Import", {240, 117, 60, 14}},
            {ControlKind::GroupBox, IDC_FSP_ADD_GROUP, "Add person", {14, 194, 286, 72}},
            {ControlKind::Edit, IDC_FSP_NAME, "", {21, 208, 120, 14}},
            {ControlKind::GroupBox, IDC_FSP_GENDER_GROUP, "Gender", {148, 204, 70, 40}},
            {ControlKind::RadioButton, IDC_FSP_MALE, "Male", {154, 215, 56, 10}, style::kGroup},
            {ControlKind::RadioButton, IDC_FSP_FEMALE, "Female", {154, 229, 56, 10}},
            {ControlKind::CheckBox, IDC_FSP_MIXTURE, "Is mixture", {226, 210, 64, 10}, style::kGroup},
            {ControlKind::Button, IDC_FSP_ADD, "Add", {226, 246, 64, 14}, style::kDefault},
            {ControlKind::GroupBox, IDC_FSP_OPTIONS_GROUP, "Search options", {314, 7, 239, 88}},
            {ControlKind::Static, IDC_FSP_THRESHOLD_LABEL, "LR threshold", {321, 21, 60, 9}},
            {ControlKind::Edit, IDC_FSP_THRESHOLD, "", {321, 32, 60, 12}},
            {ControlKind::Static, IDC_FSP_THETA_LABEL, "Theta (Fst)", {321, 52, 60, 9}},
            {ControlKind::Edit, IDC_FSP_THETA, "", {321, 63, 60, 12}},
            {ControlKind::GroupBox, IDC_FSP_DIRECT_GROUP, "Direct match", {390, 16, 156, 72}},
            {ControlKind::Static, IDC_FSP_DROPIN_LABEL, "Dropin parameter", {396, 30, 80, 9}},
            {ControlKind::Edit, IDC_FSP_DROPIN, "", {480, 28, 58, 12}},
            {ControlKind::Static, IDC_FSP_DROPOUT_LABEL, "Dropout probability", {396, 48, 80, 9}},
            {ControlKind::Edit, IDC_FSP_DROPOUT, "", {480, 46, 58, 12}},
            {ControlKind::Static, IDC_FSP_ERROR_LABEL, "Typing error", {396, 66, 80, 9}},
            {ControlKind::Edit, IDC_FSP_ERROR, "", {480, 64, 58, 12}},
            {ControlKind::ListView, IDC_FSP_RELATIONS, "", {314, 101, 172, 90}, style::kShowSelAlways},
            {ControlKind::GroupBox, IDC_FSP_VERSUS_GROUP, "Scale versus", {492, 101, 61, 90}},
            {ControlKind::RadioButton, IDC_FSP_UNRELATED, "Unrelated", {497, 115, 54, 10}, style::kGroup},
            {ControlKind::RadioButton, IDC_FSP_2ND_COUSINS, "2nd cousins", {497, 131, 54, 10}},
            {ControlKind::RadioButton, IDC_FSP_COUSINS, "Cousins", {497, 147, 54, 10}},
            {ControlKind::RadioButton, IDC_FSP_SIBLINGS, "Siblings", {497, 163, 54, 10}},
            {ControlKind::GroupBox, IDC_FSP_INFO_GROUP, "Information", {314, 197, 239, 40}},
            {ControlKind::Static, IDC_FSP_INFO, "", {321, 210, 225, 20}},
            {ControlKind::Button, IDC_FSP_PREV, "<- Prev", {355, 280, 60, 14}},
            {ControlKind::Button, IDC_FSP_CLOSE, "&Close", {421, 280, 60, 14}},
            {ControlKind::Button, IDC_FSP_NEXT, "Next ->", {487, 280, 60, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& FindSampleTemplate() {
    // The actions step 22 units, from y 19 to 129, inside a group ending at 7 + 150 = 157. Close
    // sits below that group, and its bottom edge, 189 + 14 = 203, lines up with the bottom of the
    // list, 59 + 144 = 203.
    static const ui::DialogTemplate t{
        IDD_FIND_SAMPLE,
        "Find sample",
        {0, 0, 330, 210},
        {
            {ControlKind::GroupBox, IDC_FIND_OPTIONS_GROUP, "Search options", {7, 7, 230, 46}},
            {ControlKind::Static, IDC_FIND_STRING_LABEL, "Search string", {14, 19, 60, 9}},
            {ControlKind::Edit, IDC_FIND_STRING, "", {14, 31, 100, 14}},
            {ControlKind::Static, IDC_FIND_CATEGORY_LABEL, "Category", {124, 19, 60, 9}},
            {ControlKind::ComboBox, IDC_FIND_CATEGORY, "", {124, 31, 106, 60}},
            {ControlKind::ListView, IDC_FIND_LIST, "", {7, 59, 230, 144}, style::kShowSelAlways | style::kVScroll},
            {ControlKind::GroupBox, IDC_FIND_ACTIONS_GROUP, "Actions", {244, 7, 79, 150}},
            {ControlKind::Button, IDC_FIND_FIND, "Find", {251, 19, 65, 14}, style::kDefault},
            {ControlKind::Button, IDC_FIND_VIEW, "View", {251, 41, 65, 14}},
            {ControlKind::Button, IDC_FIND_MOVE, "Move", {251, 63, 65, 14}},
            {ControlKind::Button, IDC_FIND_COPY, "Copy", {251, 85, 65, 14}},
            {ControlKind::Button, IDC_FIND_REMOVE, "Remove", {251, 107, 65, 14}},
            {ControlKind::Button, IDC_FIND_EXPORT, "Export list", {251, 129, 65, 14}},
            {ControlKind::Button, IDC_FIND_CLOSE, "Close", {251, 189, 65, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& KnownProfilesTemplate() {
    // The list and the add group share x 7 to 225, and the buttons use 232 to 293, seven short of
    // the 300 width. Add sits at y 206 inside the add group (162 to 224), below the name edit,
    // which ends at 202. Close ends at 243, seven above the 250 height. This dialog has no mixture
    // check box.
    static const ui::DialogTemplate t{
        IDD_KNOWN_PROFILES,
        "Known contributors",
        {0, 0, 300, 250},
        {
            {ControlKind::ListView, IDC_KP_LIST, "", {7, 7, 218, 150}, style::kShowSelAlways | style::kVScroll},
            {ControlKind::Button, IDC_KP_EDIT_PERSON, "Edit Person", {232, 7, 61, 14}},
            {ControlKind::Button, IDC_KP_EDIT_DNA, "Edit DNA", {232, 25, 61, 14}},
            {ControlKind::Button, IDC_KP_COMPARE, "Compare", {232, 43, 61, 14}},
            {ControlKind::Button, IDC_KP_REMOVE, "Remove", {232, 61, 61, 14}},
            {ControlKind::Button, IDC_KP_IMPORT, "Import", {232, 79, 61, 14}},
            {ControlKind::GroupBox, IDC_KP_ADD_GROUP, "Add new person", {7, 162, 218, 62}},
            {ControlKind::Static, IDC_KP_NAME_LABEL, "Name", {14, 176, 30, 9}},
            {ControlKind::Edit, IDC_KP_NAME, "", {14, 188, 110, 14}},
            {ControlKind::GroupBox, IDC_KP_GENDER_GROUP, "Gender", {132, 172, 86, 46}},
            {ControlKind::RadioButton, IDC_KP_MALE, "Male", {138, 184, 60, 10}, style::kGroup},
            {ControlKind::RadioButton, IDC_KP_FEMALE, "Female", {138, 200, 60, 10}},
            {ControlKind::Button, IDC_KP_ADD, "Add", {14, 206, 60, 14}, style::kDefault},
            {ControlKind::Button, IDC_KP_CLOSE, "Close", {232, 229, 61, 14}},
        },
    };
    return t;
}

}  // namespace res
