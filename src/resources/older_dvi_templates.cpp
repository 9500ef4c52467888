/*
 * Builds the five templates of the older DVI wizard, each kept in a function-local static that is
 * constructed on its accessor's first call. Both person pages come from one helper, PersonPage.
 * The two pages differ only in id, title, group caption, and whether there is a Previous button.
 * Every dialog ends its last button row 7 units above its bottom edge: at 243 of 250 on the
 * person, pedigree and results pages, and at 213 of 220 on the relations dialog.
 */
#include "resources/older_dvi_templates.h"

namespace res {

using ui::ControlKind;
namespace style = ui::style;

namespace {

// Returns the template by value, and each accessor stores the result in its own static. The
// anonymous namespace keeps the helper local to this file. With previous false, the page has
// twelve controls and the Next caption is &Next ->. With previous true, Next loses its ampersand
// and a thirteenth control, Previous, is placed at x 157 to 207, left of Next at 215 and Close at
// 273.
ui::DialogTemplate PersonPage(int id, const char* title, const char* group, bool previous) {
    ui::DialogTemplate t{
        id,
        title,
        {0, 0, 330, 250},
        {{ControlKind::ListView, IDC_OLD_PERSONS_LIST, "", {7, 7, 316, 130}, style::kShowSelAlways | style::kVScroll},
         {ControlKind::GroupBox, IDC_OLD_PERSONS_ADD_GROUP, group, {7, 142, 200, 72}},
         {ControlKind::Edit, IDC_OLD_PERSONS_NAME, "", {14, 156, 120, 14}},
         {ControlKind::Button, IDC_OLD_PERSONS_ADD, "Add", {140, 156, 60, 14}, style::kDefault},
         {ControlKind::GroupBox, IDC_OLD_PERSONS_GENDER_GROUP, "Gender", {14, 174, 120, 34}},
         {ControlKind::RadioButton, IDC_OLD_PERSONS_MALE, "Male", {20, 186, 50, 10}, style::kGroup},
         {ControlKind::RadioButton, IDC_OLD_PERSONS_FEMALE, "Female", {74, 186, 54, 10}},
         {ControlKind::Button, IDC_OLD_PERSONS_REMOVE, "Remove", {215, 146, 50, 14}},
         {ControlKind::Button, IDC_OLD_PERSONS_IMPORT, "Import", {273, 146, 50, 14}},
         {ControlKind::Button, IDC_OLD_PERSONS_EDIT_DNA, "Edit DNA", {215, 166, 50, 14}},
         {ControlKind::Button, IDC_OLD_PERSONS_NEXT, previous ? "Next ->" : "&Next ->", {215, 229, 50, 14}},
         {ControlKind::Button, IDC_OLD_PERSONS_CLOSE, "&Close", {273, 229, 50, 14}}},
        0};
    // Previous is appended after Close, so it is the last entry in controls; its caption begins
    // with a space.
    if (previous)
        t.controls.push_back(
            {ControlKind::Button, IDC_OLD_PERSONS_PREVIOUS, " <- Previous", {157, 229, 50, 14}});
    return t;
}

}  // namespace

const ui::DialogTemplate& OldDviReferencesTemplate() {
    // On the references page previous is false, so there is no Previous button and Next keeps its
    // & mnemonic.
    static const ui::DialogTemplate t =
        PersonPage(IDD_OLD_DVI_REFERENCES, "DVI - Reference persons", "Add reference person", false);
    return t;
}

const ui::DialogTemplate& OldDviUnidentifiedTemplate() {
    static const ui::DialogTemplate t =
        PersonPage(IDD_OLD_DVI_UNIDENTIFIED, "DVI - Unidentified persons", "Add unidentified person", true);
    return t;
}

const ui::DialogTemplate& OldDviPedigreesTemplate() {
    // The reference list is only 34 high and allows a single selection, while the template list
    // below it is 90 high and scrolls. The information static has a border, and Next, not Close,
    // is the default button.
    static const ui::DialogTemplate t{
        IDD_OLD_DVI_PEDIGREES,
        "DVI - Edit pedigrees",
        {0, 0, 330, 250},
        {{ControlKind::Static, IDC_OLD_PEDS_REFERENCE_LABEL, "Reference pedigree (Ped2)", {7, 7, 200, 9}},
         {ControlKind::ListView, IDC_OLD_PEDS_REFERENCE, "", {7, 18, 260, 34}, style::kShowSelAlways | style::kSingleSel},
         {ControlKind::Button, IDC_OLD_PEDS_REFERENCE_EDIT, "Edit", {273, 18, 50, 14}},
         {ControlKind::Button, IDC_OLD_PEDS_EMPTY, "Empty", {273, 36, 50, 14}},
         {ControlKind::Static, IDC_OLD_PEDS_TEMPLATE_LABEL, "Template pedigree (Ped1)", {7, 60, 200, 9}},
         {ControlKind::ListView, IDC_OLD_PEDS_TEMPLATES, "", {7, 71, 260, 90}, style::kShowSelAlways | style::kVScroll},
         {ControlKind::Button, IDC_OLD_PEDS_ADD, "Add", {273, 71, 50, 14}},
         {ControlKind::Button, IDC_OLD_PEDS_EDIT, "Edit", {273, 89, 50, 14}},
         {ControlKind::Button, IDC_OLD_PEDS_REMOVE, "Remove", {273, 107, 50, 14}},
         {ControlKind::Static, IDC_OLD_PEDS_INFO_LABEL, "Information", {7, 168, 200, 9}},
         {ControlKind::Static, IDC_OLD_PEDS_INFO, "", {7, 179, 316, 40}, style::kBorder},
         {ControlKind::Button, IDC_OLD_PEDS_PREVIOUS, "<- Previous", {157, 229, 50, 14}},
         {ControlKind::Button, IDC_OLD_PEDS_NEXT, "&Next ->", {215, 229, 50, 14}, style::kDefault},
         {ControlKind::Button, IDC_OLD_PEDS_CLOSE, "&Close", {273, 229, 50, 14}}},
        0};
    return t;
}

const ui::DialogTemplate& OldDviRelationsTemplate() {
    // The parent and child combos sit side by side, at 14 to 122 and 128 to 236, inside the add
    // group, and its Add button is the default.
    static const ui::DialogTemplate t{
        IDD_OLD_DVI_RELATIONS,
        "Reference pedigree - Relations",
        {0, 0, 250, 220},
        {{ControlKind::ListView, IDC_OLD_RELATIONS_LIST, "", {7, 7, 236, 110}, style::kShowSelAlways | style::kVScroll},
         {ControlKind::GroupBox, IDC_OLD_RELATIONS_GROUP, "Add relation", {7, 122, 236, 52}},
         {ControlKind::ComboBox, IDC_OLD_RELATIONS_PARENT, "", {14, 136, 108, 80}},
         {ControlKind::ComboBox, IDC_OLD_RELATIONS_CHILD, "", {128, 136, 108, 80}},
         {ControlKind::Button, IDC_OLD_RELATIONS_ADD, "Add", {186, 154, 50, 14}, style::kDefault},
         {ControlKind::Button, IDC_OLD_RELATIONS_REMOVE, "Remove", {7, 181, 50, 14}},
         {ControlKind::Button, IDC_OLD_RELATIONS_EXTRA, "Extra persons", {63, 181, 64, 14}},
         {ControlKind::Button, IDC_OLD_RELATIONS_CLOSE, "Close", {193, 199, 50, 14}}},
        0};
    return t;
}

const ui::DialogTemplate& OldDviResultsTemplate() {
    // The five action buttons are 56 wide and step 62 units from x 7 to 255. Close ends at 337 +
    // 56 = 393, seven short of the 400 width, and it is the default button.
    static const ui::DialogTemplate t{
        IDD_OLD_DVI_RESULTS,
        "DVI - Results",
        {0, 0, 400, 250},
        {{ControlKind::ListView, IDC_OLD_RESULTS_LIST, "", {7, 7, 386, 180}, style::kShowSelAlways | style::kVScroll},
         {ControlKind::Static, IDC_OLD_RESULTS_LABEL, "", {7, 191, 386, 9}},
         {ControlKind::Button, IDC_OLD_RESULTS_SORT, "Sort", {7, 206, 56, 14}},
         {ControlKind::Button, IDC_OLD_RESULTS_REMOVE, "Remove", {69, 206, 56, 14}},
         {ControlKind::Button, IDC_OLD_RESULTS_DISPLAY, "Display", {131, 206, 56, 14}},
         {ControlKind::Button, IDC_OLD_RESULTS_PRIOR, "Change Prior", {193, 206, 56, 14}},
         {ControlKind::Button, IDC_OLD_RESULTS_SAVE, "Save results", {255, 206, 56, 14}},
         {ControlKind::Button, IDC_OLD_RESULTS_PREVIOUS, "<- Previous", {275, 229, 56, 14}},
         {ControlKind::Button, IDC_OLD_RESULTS_CLOSE, "&Close", {337, 229, 56, 14}, style::kDefault}},
        0};
    return t;
}

}  // namespace res
