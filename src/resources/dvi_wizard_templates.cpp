/*
 * Lays out five DVI module windows as templates: the unidentified-persons list, the
 * reference-families list, a single family with its persons and pedigrees, a template pedigree,
 * and the move-samples chooser. Each function fills a function-local static on its first call and
 * returns a reference to it, so every call gets the same object. The unidentified-persons template
 * has a Next button but no Previous, while the families template has both.
 */
#include "resources/dvi_wizard_templates.h"

namespace res {

using ui::ControlKind;

// The action buttons sit in two 72-wide columns at x 315 and 391, so the right column ends at 463,
// the right edge of the groups above. Only Male carries kGroup, which makes the two gender radios
// one group.
const ui::DialogTemplate& DviUnidentifiedTemplate() {
    // The size edit is the only control in these templates with kNumber. It sits beside the Use
    // list check box inside the Size group.
    static const ui::DialogTemplate t{
        IDD_DVI_UNIDENTIFIED,
        "DVI module - Add unidentified person(s) (PM)",
        {0, 0, 470, 262},
        {
            {ControlKind::ListView, IDC_UNID_PERSONS, "", {7, 7, 300, 214}, ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::Static, IDC_UNID_COUNT, "", {7, 226, 300, 10}},
            {ControlKind::GroupBox, IDC_UNID_ADD_GROUP, "Add unidentified person", {315, 7, 148, 96}},
            {ControlKind::Edit, IDC_UNID_NAME, "", {322, 20, 134, 12}},
            {ControlKind::GroupBox, IDC_UNID_GENDER_GROUP, "Gender", {322, 36, 134, 26}},
            {ControlKind::RadioButton, IDC_UNID_MALE, "Male", {328, 47, 50, 10}, ui::style::kGroup},
            {ControlKind::RadioButton, IDC_UNID_FEMALE, "Female", {388, 47, 60, 10}},
            {ControlKind::Button, IDC_UNID_ADD, "Add", {322, 68, 64, 14}},
            {ControlKind::Button, IDC_UNID_EDIT_PERSON, "Edit Person", {392, 68, 64, 14}},
            {ControlKind::Button, IDC_UNID_REMOVE, "Remove", {315, 110, 72, 14}},
            {ControlKind::Button, IDC_UNID_IMPORT, "Import", {391, 110, 72, 14}},
            {ControlKind::Button, IDC_UNID_EDIT_DNA, "Edit DNA", {315, 128, 72, 14}},
            {ControlKind::Button, IDC_UNID_COMPARE, "Compare", {391, 128, 72, 14}},
            {ControlKind::Button, IDC_UNID_MOVE, "Move", {315, 146, 72, 14}},
            {ControlKind::Button, IDC_UNID_BLIND_SEARCH, "Blind search", {391, 146, 72, 14}},
            {ControlKind::GroupBox, IDC_UNID_SIZE_GROUP, "Size (Used for priors)", {315, 168, 148, 34}},
            {ControlKind::Edit, IDC_UNID_SIZE, "", {322, 182, 60, 12}, ui::style::kNumber},
            {ControlKind::CheckBox, IDC_UNID_USE_LIST, "Use list", {390, 183, 66, 10}},
            {ControlKind::Button, IDC_UNID_NEXT, "Next ->", {315, 241, 72, 14}},
            {ControlKind::Button, IDC_UNID_CLOSE, "&Close", {391, 241, 72, 14}},
        },
    };
    return t;
}

// CODIS xml and Multiple families are 20 high instead of 14, because the second caption holds a
// line break. The three family buttons are 48 wide and step by 53, ending at 406, seven inside the
// groups' right edge at 413.
const ui::DialogTemplate& DviFamiliesTemplate() {
    static const ui::DialogTemplate t{
        IDD_DVI_FAMILIES,
        "DVI module - Add reference families (AM)",
        {0, 0, 420, 240},
        {
            {ControlKind::ListView, IDC_REFS_FAMILIES, "", {7, 7, 230, 200}, ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::Static, IDC_REFS_COUNT, "", {7, 212, 230, 10}},
            {ControlKind::GroupBox, IDC_REFS_FAMILY_GROUP, "Reference family", {245, 7, 168, 38}},
            {ControlKind::Button, IDC_REFS_ADD, "Add", {252, 22, 48, 14}},
            {ControlKind::Button, IDC_REFS_EDIT, "Edit", {305, 22, 48, 14}},
            {ControlKind::Button, IDC_REFS_REMOVE, "Remove", {358, 22, 48, 14}},
            {ControlKind::GroupBox, IDC_REFS_IMPORT_GROUP, "Import", {245, 52, 168, 62}},
            {ControlKind::Button, IDC_REFS_DATA_ONLY, "Data only", {252, 66, 74, 14}},
            {ControlKind::Button, IDC_REFS_SIMPLE, "Simple", {332, 66, 74, 14}},
            {ControlKind::Button, IDC_REFS_CODIS, "CODIS xml", {252, 86, 74, 20}},
            {ControlKind::Button, IDC_REFS_MULTIPLE, "Multiple\nfamilies", {332, 86, 74, 20}},
            {ControlKind::Button, IDC_REFS_PREVIOUS, " <- Previous", {245, 219, 52, 14}},
            {ControlKind::Button, IDC_REFS_NEXT, "Next ->", {303, 219, 52, 14}},
            {ControlKind::Button, IDC_REFS_CLOSE, "&Close", {361, 219, 52, 14}},
        },
    };
    return t;
}

// The persons list ends at y 148, and four 56-wide buttons step by 64 just below it at y 153. The
// add group repeats the name edit and gender radios of the unidentified window, with kGroup on
// Male. The pedigree list keeps its Add, Edit and Remove buttons to its right, at x 210.
const ui::DialogTemplate& DviFamilyTemplate() {
    static const ui::DialogTemplate t{
        IDD_DVI_FAMILY,
        "DVI module - Add new reference family",
        {0, 0, 440, 270},
        {
            {ControlKind::Static, IDC_FAMILY_NAME_LABEL, "Name:", {7, 9, 26, 9}},
            {ControlKind::Edit, IDC_FAMILY_NAME, "", {36, 7, 180, 12}},
            {ControlKind::GroupBox, IDC_FAMILY_PERSONS_GROUP, "Persons", {7, 24, 262, 150}},
            {ControlKind::ListView, IDC_FAMILY_PERSONS, "", {14, 36, 248, 112}, ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::Button, IDC_FAMILY_REMOVE, "Remove", {14, 153, 56, 14}},
            {ControlKind::Button, IDC_FAMILY_IMPORT, "Import", {78, 153, 56, 14}},
            {ControlKind::Button, IDC_FAMILY_EDIT_DNA, "Edit DNA", {142, 153, 56, 14}},
            {ControlKind::Button, IDC_FAMILY_EDIT_PERSON, "Edit Person", {206, 153, 56, 14}},
            {ControlKind::GroupBox, IDC_FAMILY_ADD_GROUP, "Add persons", {277, 24, 156, 96}},
            {ControlKind::Edit, IDC_FAMILY_PERSON_NAME, "", {284, 37, 142, 12}},
            {ControlKind::GroupBox, IDC_FAMILY_GENDER_GROUP, "Gender", {284, 54, 142, 26}},
            {ControlKind::RadioButton, IDC_FAMILY_MALE, "Male", {290, 65, 50, 10}, ui::style::kGroup},
            {ControlKind::RadioButton, IDC_FAMILY_FEMALE, "Female", {350, 65, 60, 10}},
            {ControlKind::Button, IDC_FAMILY_ADD, "Add", {284, 86, 64, 14}},
            {ControlKind::GroupBox, IDC_FAMILY_PEDIGREES_GROUP, "Pedigrees (Relationships)", {7, 180, 262, 84}},
            {ControlKind::ListView, IDC_FAMILY_PEDIGREES, "", {14, 192, 190, 66}, ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::Button, IDC_FAMILY_PED_ADD, "Add", {210, 192, 52, 14}},
            {ControlKind::Button, IDC_FAMILY_PED_EDIT, "Edit", {210, 210, 52, 14}},
            {ControlKind::Button, IDC_FAMILY_PED_REMOVE, "Remove", {210, 228, 52, 14}},
            {ControlKind::Button, IDC_FAMILY_CLOSE, "Close", {381, 250, 52, 14}},
        },
    };
    return t;
}

// The Add relation group stacks three combo boxes 20 apart, at y 40, 60 and 80, with the Direct
// match check box and Add below them. Remove sits under the relations list, which ends at 182, and
// Close is at the bottom right.
const ui::DialogTemplate& DviTemplatePedigreeTemplate() {
    static const ui::DialogTemplate t{
        IDD_DVI_TEMPLATE,
        "Add new template pedigree",
        {0, 0, 390, 210},
        {
            {ControlKind::Static, IDC_TEMPLATE_NAME_LABEL, "Name: ", {7, 9, 26, 9}},
            {ControlKind::Edit, IDC_TEMPLATE_NAME, "", {36, 7, 180, 12}},
            {ControlKind::ListView, IDC_TEMPLATE_RELATIONS, "", {7, 26, 226, 156}, ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::GroupBox, IDC_TEMPLATE_ADD_GROUP, "Add relation", {241, 26, 142, 118}},
            {ControlKind::ComboBox, IDC_TEMPLATE_RELATIONSHIP, "", {248, 40, 128, 80}},
            {ControlKind::ComboBox, IDC_TEMPLATE_PARENT, "", {248, 60, 128, 80}},
            {ControlKind::ComboBox, IDC_TEMPLATE_CHILD, "", {248, 80, 128, 80}},
            {ControlKind::CheckBox, IDC_TEMPLATE_DIRECT, "Direct match", {248, 102, 100, 10}},
            {ControlKind::Button, IDC_TEMPLATE_ADD, "Add", {248, 122, 60, 14}},
            {ControlKind::Button, IDC_TEMPLATE_REMOVE, "Remove", {7, 188, 60, 14}},
            {ControlKind::Button, IDC_TEMPLATE_CLOSE, "Close", {331, 188, 52, 14}},
        },
    };
    return t;
}

// Move and Cancel are 52 wide with 5 between them, and Cancel ends at 193, seven from the 200-wide
// edge. Neither button carries kDefault.
const ui::DialogTemplate& MoveSamplesTemplate() {
    static const ui::DialogTemplate t{
        IDD_MOVE_SAMPLES,
        "Move sample(s)",
        {0, 0, 200, 70},
        {
            {ControlKind::Static, IDC_MOVE_LABEL, "Select reference family", {7, 7, 186, 9}},
            {ControlKind::ComboBox, IDC_MOVE_FAMILIES, "", {7, 19, 186, 80}},
            {ControlKind::Button, IDC_MOVE_MOVE, "Move", {84, 49, 52, 14}},
            {ControlKind::Button, IDC_MOVE_CANCEL, "Cancel", {141, 49, 52, 14}},
        },
    };
    return t;
}

}  // namespace res
