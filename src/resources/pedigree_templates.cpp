#include "resources/pedigree_templates.h"

#include "ui/ids.h"

namespace res {

using ui::ControlKind;
namespace style = ui::style;

const ui::DialogTemplate& PedigreesTemplate() {
  static const ui::DialogTemplate t{
      IDD_PEDIGREES,
      "Pedigrees",
      {0, 0, 440, 262},
      {{ControlKind::Static, IDC_PEDS_PROJECT_NAME, "Project name: ", {7, 7, 300, 9}},
       {ControlKind::ListView, IDC_PEDS_LIST, "", {7, 19, 330, 200},
        style::kShowSelAlways | style::kVScroll},
       {ControlKind::Static, IDC_PEDS_COUNT, "Number of pedigrees: ", {7, 224, 200, 9}},
       {ControlKind::Button, IDC_PEDS_SAVE_RESULTS, "Save results", {7, 241, 70, 14}},
       {ControlKind::GroupBox, IDC_PEDS_ACTIONS_GROUP, "Actions", {343, 7, 90, 134}},
       {ControlKind::Button, IDC_PEDS_CALCULATE, "Calculate", {350, 19, 76, 13}, style::kDefault},
       {ControlKind::Button, IDC_PEDS_ADD, "Add", {350, 34, 76, 13}},
       {ControlKind::Button, IDC_PEDS_EDIT, "Edit", {350, 49, 76, 13}},
       {ControlKind::Button, IDC_PEDS_REMOVE, "Remove", {350, 64, 76, 13}},
       {ControlKind::Button, IDC_PEDS_REMOVE_ALL, "Remove all", {350, 79, 76, 13}},
       {ControlKind::Button, IDC_PEDS_GENERATE, "Generate", {350, 94, 76, 13}},
       {ControlKind::Button, IDC_PEDS_SORT, "Sort", {350, 109, 76, 13}},
       {ControlKind::Button, IDC_PEDS_SIMULATE, "Simulate", {350, 124, 76, 13}},
       {ControlKind::GroupBox, IDC_PEDS_OPTIONS_GROUP, "Options", {343, 146, 90, 92}},
       {ControlKind::Button, IDC_PEDS_PARAMETERS, "Parameters", {350, 158, 76, 13}},
       {ControlKind::Button, IDC_PEDS_INCLUDED, "Included systems", {350, 173, 76, 13}},
       {ControlKind::Button, IDC_PEDS_DISPLAY, "Display", {350, 188, 76, 13}},
       {ControlKind::Button, IDC_PEDS_SCALE, "Scale", {350, 203, 76, 13}},
       {ControlKind::Button, IDC_PEDS_VIEW_RESULT, "View result", {350, 218, 76, 13}},
       {ControlKind::Button, ui::IDCANCEL, "Close", {383, 241, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& AddPedigreeTemplate() {
  static const ui::DialogTemplate t{
      IDD_ADD_PEDIGREE,
      "Add Pedigree",
      {0, 0, 330, 236},
      {{ControlKind::Static, IDC_ADDPED_NAME_LABEL, "Pedigree name", {7, 9, 60, 9}},
       {ControlKind::Edit, IDC_ADDPED_NAME, "", {70, 7, 150, 14}},
       {ControlKind::Static, IDC_ADDPED_RELATION_LABEL, "Add relation", {7, 28, 100, 9}},
       {ControlKind::ComboBox, IDC_ADDPED_PARENT, "", {7, 40, 110, 120}},
       {ControlKind::ComboBox, IDC_ADDPED_CHILD, "", {123, 40, 110, 120}},
       {ControlKind::Button, IDC_ADDPED_ADD, "Add", {239, 39, 40, 14}, style::kDefault},
       {ControlKind::CheckBox, IDC_ADDPED_DIRECT, "Direct/Identity", {7, 58, 100, 10}},
       {ControlKind::ListView, IDC_ADDPED_LIST, "", {7, 73, 316, 134},
        style::kShowSelAlways | style::kVScroll | style::kSingleSel},
       {ControlKind::Button, IDC_ADDPED_REMOVE, "Remove", {7, 214, 54, 14}},
       {ControlKind::Button, IDC_ADDPED_EXTRA, "Extra persons", {67, 214, 64, 14}},
       {ControlKind::Button, IDC_ADDPED_CLOSE, "Close", {269, 214, 54, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& ExtraPersonsTemplate() {
  static const ui::DialogTemplate t{
      IDD_EXTRA_PERSONS,
      "Extra persons",
      {0, 0, 230, 170},
      {{ControlKind::ListView, IDC_EXTRA_LIST, "", {7, 7, 216, 130},
        style::kShowSelAlways | style::kVScroll | style::kSingleSel},
       {ControlKind::Button, IDC_EXTRA_ADD_MALE, "Add male", {7, 146, 50, 14}},
       {ControlKind::Button, IDC_EXTRA_ADD_FEMALE, "Add female", {61, 146, 50, 14}},
       {ControlKind::Button, IDC_EXTRA_REMOVE, "Remove", {115, 146, 50, 14}},
       {ControlKind::Button, ui::IDCANCEL, "Close", {173, 146, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& GeneratePedsTemplate() {
  static const ui::DialogTemplate t{
      IDD_GENERATE_PEDS,
      "Generate Pedigrees",
      {0, 0, 180, 76},
      {{ControlKind::Static, IDC_GEN_FEMALES_LABEL, "Extra Females", {7, 10, 70, 9}},
       {ControlKind::Edit, IDC_GEN_FEMALES, "0", {80, 7, 40, 14}},
       {ControlKind::Static, IDC_GEN_MALES_LABEL, "Extra Males", {7, 30, 70, 9}},
       {ControlKind::Edit, IDC_GEN_MALES, "0", {80, 27, 40, 14}},
       {ControlKind::Button, ui::IDOK, "Generate", {69, 55, 50, 14}, style::kDefault},
       {ControlKind::Button, ui::IDCANCEL, "Cancel", {123, 55, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& IncludedSystemsTemplate() {
  static const ui::DialogTemplate t{
      IDD_INCLUDED_SYSTEMS,
      "Included Systems",
      {0, 0, 260, 200},
      {{ControlKind::ListView, IDC_INCL_INCLUDED, "", {7, 7, 100, 165}, style::kShowSelAlways | style::kVScroll},
       {ControlKind::Button, IDC_INCL_EXCLUDE, ">>", {113, 60, 34, 14}},
       {ControlKind::Button, IDC_INCL_INCLUDE, "<<", {113, 80, 34, 14}},
       {ControlKind::ListView, IDC_INCL_EXCLUDED, "", {153, 7, 100, 165}, style::kShowSelAlways | style::kVScroll},
       {ControlKind::Button, IDC_INCL_CLOSE, "Close", {203, 179, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& ParametersTemplate() {
  static const ui::DialogTemplate t{
      IDD_PARAMETERS,
      "Set Parameters",
      {0, 0, 220, 196},
      {{ControlKind::Static, -1, "Theta (Fst) parameter", {7, 10, 110, 9}},
       {ControlKind::Edit, IDC_PARAM_THETA, "", {130, 7, 80, 14}},
       {ControlKind::GroupBox, IDC_PARAM_PRIOR_GROUP, "Prior parameters", {7, 27, 206, 84}},
       {ControlKind::Static, -1, "Generation parameter", {14, 42, 110, 9}},
       {ControlKind::Edit, IDC_PARAM_GENERATION, "", {130, 39, 76, 14}},
       {ControlKind::Static, -1, "Maximum generations", {14, 58, 110, 9}},
       {ControlKind::Edit, IDC_PARAM_MAX_GENERATIONS, "", {130, 55, 76, 14}},
       {ControlKind::Static, -1, "Inbreeding parameter", {14, 74, 110, 9}},
       {ControlKind::Edit, IDC_PARAM_INBREEDING, "", {130, 71, 76, 14}},
       {ControlKind::Static, -1, "Promiscuity parameter", {14, 90, 110, 9}},
       {ControlKind::Edit, IDC_PARAM_PROMISCUITY, "", {130, 87, 76, 14}},
       {ControlKind::GroupBox, IDC_PARAM_CASE_GROUP, "Use Case-specific DNA data", {7, 117, 206, 36}},
       {ControlKind::RadioButton, IDC_PARAM_YES, "Yes", {14, 132, 50, 10}, style::kGroup},
       {ControlKind::RadioButton, IDC_PARAM_NO, "No", {80, 132, 50, 10}},
       {ControlKind::Button, IDC_PARAM_SAVE, "Save", {109, 175, 50, 14}, style::kDefault},
       {ControlKind::Button, ui::IDCANCEL, "Cancel", {163, 175, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& DisplayTemplate() {
  static const ui::DialogTemplate t{
      IDD_DISPLAY,
      "Display",
      {0, 0, 140, 100},
      {{ControlKind::GroupBox, IDC_DISPLAY_GROUP, "Columns", {7, 7, 126, 66}},
       {ControlKind::CheckBox, IDC_DISPLAY_PRIOR, "Prior", {14, 19, 100, 10}},
       {ControlKind::CheckBox, IDC_DISPLAY_POSTERIOR, "Posterior", {14, 32, 100, 10}},
       {ControlKind::CheckBox, IDC_DISPLAY_LR, "LR", {14, 45, 100, 10}},
       {ControlKind::CheckBox, IDC_DISPLAY_FOURTH, "Ln likelihood", {14, 58, 100, 10}},
       {ControlKind::Button, ui::IDCANCEL, "Close", {83, 79, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& DropoutTemplate() {
  static const ui::DialogTemplate t{
      IDD_DROPOUT,
      "Dropout",
      {0, 0, 200, 110},
      {{ControlKind::GroupBox, IDC_DROPOUT_GROUP, "Dropout probability options", {7, 7, 186, 72}},
       {ControlKind::Static, IDC_DROPOUT_LOWER_LABEL, "Lower limit", {14, 22, 60, 9}},
       {ControlKind::Edit, IDC_DROPOUT_LOWER, "", {80, 19, 50, 14}},
       {ControlKind::Static, IDC_DROPOUT_HIGHER_LABEL, "Higher limit", {14, 40, 60, 9}},
       {ControlKind::Edit, IDC_DROPOUT_HIGHER, "", {80, 37, 50, 14}},
       {ControlKind::Static, IDC_DROPOUT_STEP_LABEL, "Step", {14, 58, 60, 9}},
       {ControlKind::Edit, IDC_DROPOUT_STEP, "", {80, 55, 50, 14}},
       {ControlKind::CheckBox, IDC_DROPOUT_SAVE, "Save to\nfile", {138, 37, 50, 20}},
       {ControlKind::Button, IDC_DROPOUT_CALCULATE, "Calculate", {89, 89, 50, 14}, style::kDefault},
       {ControlKind::Button, ui::IDCANCEL, "Cancel", {143, 89, 50, 14}}},
      0};
  return t;
}

}  // namespace res
