#include "resources/case_templates.h"

#include "ui/ids.h"

namespace res {

using ui::ControlKind;
namespace style = ui::style;

const ui::DialogTemplate& PersonsTemplate() {
  static const ui::DialogTemplate t{
      IDD_PERSONS,
      "Persons",
      {0, 0, 340, 230},
      {{ControlKind::ListView, IDC_PERSONS_LIST, "", {7, 7, 326, 110},
        style::kShowSelAlways | style::kVScroll},
       {ControlKind::GroupBox, IDC_PERSONS_ADD_GROUP, "Add/Edit", {7, 122, 326, 80}},
       {ControlKind::Edit, IDC_PERSONS_NAME, "", {14, 136, 150, 14}},
       {ControlKind::ComboBox, IDC_PERSONS_DATABASES, "", {172, 136, 154, 80}},
       {ControlKind::GroupBox, IDC_PERSONS_GENDER_GROUP, "Gender", {14, 155, 90, 42}},
       {ControlKind::RadioButton, IDC_PERSONS_MALE, "&Male", {20, 167, 70, 10}, style::kGroup},
       {ControlKind::RadioButton, IDC_PERSONS_FEMALE, "&Female", {20, 181, 70, 10}},
       {ControlKind::GroupBox, IDC_PERSONS_YEAR_GROUP, "Year of birth", {110, 155, 90, 42}},
       {ControlKind::Edit, IDC_PERSONS_YEAR, "", {116, 171, 78, 14}, style::kGroup},
       {ControlKind::CheckBox, IDC_PERSONS_IS_CHILD, "Is child", {210, 173, 70, 10}},
       {ControlKind::Button, IDC_PERSONS_ADD, "&Add", {7, 209, 60, 14}, style::kDefault},
       {ControlKind::Button, IDC_PERSONS_EDIT, "&Edit", {73, 209, 60, 14}},
       {ControlKind::Button, IDC_PERSONS_REMOVE, "&Remove", {139, 209, 60, 14}},
       {ControlKind::Button, ui::IDCANCEL, "Close", {273, 209, 60, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& CaseDnaTemplate() {
  static const ui::DialogTemplate t{
      IDD_CASE_DNA,
      "Case-related DNA Data",
      {0, 0, 400, 212},
      {{ControlKind::ListView, IDC_CASE_PERSONS, "", {7, 7, 386, 158},
        style::kShowSelAlways | style::kVScroll},
       {ControlKind::Button, IDC_CASE_EDIT_DNA, "&Edit DNA", {7, 172, 62, 14}, style::kDefault},
       {ControlKind::Button, IDC_CASE_REMOVE_DNA, "&Remove DNA", {75, 172, 62, 14}},
       {ControlKind::Button, IDC_CASE_COMPARE, "Compare DNA", {143, 172, 62, 14}},
       {ControlKind::Button, IDC_CASE_REMOVE_PERSON, "&Remove person", {211, 172, 70, 14}},
       {ControlKind::Button, IDC_CASE_IMPORT, "&Import", {7, 191, 62, 14}},
       {ControlKind::Button, IDC_CASE_EXPORT, "&Export", {75, 191, 62, 14}},
       {ControlKind::Button, IDC_CASE_CHANGE_DATABASE, "Change database", {143, 191, 76, 14}},
       {ControlKind::Static, IDC_CASE_DATABASE_LABEL, "", {225, 194, 110, 9}},
       {ControlKind::Button, ui::IDCANCEL, "Close", {343, 191, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& KnownRelationsTemplate() {
  static const ui::DialogTemplate t{
      IDD_KNOWN,
      "Known relations",
      {0, 0, 300, 198},
      {{ControlKind::Static, IDC_KNOWN_ADD_LABEL, "Add relation", {7, 7, 100, 9}},
       {ControlKind::ComboBox, IDC_KNOWN_PARENT, "", {7, 19, 110, 100}},
       {ControlKind::ComboBox, IDC_KNOWN_CHILD, "", {123, 19, 110, 100}},
       {ControlKind::Button, IDC_KNOWN_ADD, "&Add", {239, 18, 54, 14}, style::kDefault},
       {ControlKind::ListView, IDC_KNOWN_LIST, "", {7, 40, 286, 130},
        style::kShowSelAlways | style::kVScroll},
       {ControlKind::Button, IDC_KNOWN_REMOVE, "&Remove", {7, 177, 54, 14}},
       {ControlKind::Button, ui::IDCANCEL, "Close", {239, 177, 54, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& SelectDatabaseTemplate() {
  static const ui::DialogTemplate t{
      IDD_SELECT_DATABASE,
      "Select database",
      {0, 0, 180, 50},
      {{ControlKind::ComboBox, IDC_SELECT_DATABASE_LIST, "", {7, 7, 166, 80}},
       {ControlKind::Button, IDC_SELECT_DATABASE_SAVE, "Save", {123, 29, 50, 14}, style::kDefault}},
      0};
  return t;
}

const ui::DialogTemplate& DnaDataTemplate() {
  static const ui::DialogTemplate t{
      IDD_DNA_DATA,
      "Add/Edit DNA data",
      {0, 0, 320, 211},
      {{ControlKind::Static, IDC_DNA_PERSON, "DNA data for person: ", {7, 7, 306, 9}},
       {ControlKind::ListView, IDC_DNA_LIST, "", {7, 19, 306, 110},
        style::kSingleSel | style::kShowSelAlways | style::kVScroll},
       {ControlKind::GroupBox, IDC_DNA_GROUP, "Add observation", {7, 134, 306, 50}},
       {ControlKind::ComboBox, IDC_DNA_SYSTEM, "", {14, 147, 96, 120}},
       {ControlKind::ComboBox, IDC_DNA_ALLELE1, "", {116, 147, 92, 120}},
       {ControlKind::ComboBox, IDC_DNA_ALLELE2, "", {214, 147, 92, 120}},
       {ControlKind::CheckBox, IDC_DNA_DROPOUT, "Consider dropout", {14, 168, 100, 10}},
       {ControlKind::Button, IDC_DNA_ADD, "Add", {7, 190, 50, 14}, style::kDefault},
       {ControlKind::Button, IDC_DNA_EDIT, "Edit", {63, 190, 50, 14}},
       {ControlKind::Button, IDC_DNA_REMOVE, "Remove", {119, 190, 50, 14}},
       {ControlKind::Button, IDC_DNA_CLOSE, "Close", {263, 190, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& DnaDataHeightsTemplate() {
  static const ui::DialogTemplate t{
      IDD_DNA_DATA_HEIGHTS,
      "Add/Edit DNA data",
      {0, 0, 320, 229},
      {{ControlKind::Static, IDC_DNA_PERSON, "DNA data for person: ", {7, 7, 306, 9}},
       {ControlKind::ListView, IDC_DNA_LIST, "", {7, 19, 306, 110},
        style::kSingleSel | style::kShowSelAlways | style::kVScroll},
       {ControlKind::GroupBox, IDC_DNA_GROUP, "Add observation", {7, 134, 306, 68}},
       {ControlKind::ComboBox, IDC_DNA_SYSTEM, "", {14, 147, 96, 120}},
       {ControlKind::ComboBox, IDC_DNA_ALLELE1, "", {116, 147, 92, 120}},
       {ControlKind::ComboBox, IDC_DNA_ALLELE2, "", {214, 147, 92, 120}},
       {ControlKind::CheckBox, IDC_DNA_DROPOUT, "Consider dropout", {14, 171, 96, 10}},
       {ControlKind::Static, IDC_DNA_HEIGHT1_LABEL, "Height 1", {116, 171, 36, 9}},
       {ControlKind::Edit, IDC_DNA_HEIGHT1, "", {154, 168, 54, 14}},
       {ControlKind::Static, IDC_DNA_HEIGHT2_LABEL, "Height 2", {214, 171, 36, 9}},
       {ControlKind::Edit, IDC_DNA_HEIGHT2, "", {252, 168, 54, 14}},
       {ControlKind::Button, IDC_DNA_ADD, "Add", {7, 208, 50, 14}, style::kDefault},
       {ControlKind::Button, IDC_DNA_EDIT, "Edit", {63, 208, 50, 14}},
       {ControlKind::Button, IDC_DNA_REMOVE, "Remove", {119, 208, 50, 14}},
       {ControlKind::Button, IDC_DNA_CLOSE, "Close", {263, 208, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& AdvancedTemplate() {
  static const ui::DialogTemplate t{
      IDD_ADVANCED,
      "Advanced",
      {0, 0, 360, 262},
      {{ControlKind::GroupBox, IDC_ADV_SETTING_GROUP, "Setting", {7, 7, 165, 60}},
       {ControlKind::Static, IDC_ADV_DECIMALS_LABEL, "Number of decimals", {14, 23, 80, 9}},
       {ControlKind::Edit, IDC_ADV_DECIMALS, "", {100, 21, 60, 14}},
       {ControlKind::GroupBox, IDC_ADV_MUTATIONS_GROUP, "Mutations", {178, 7, 175, 60}},
       {ControlKind::Button, IDC_ADV_VIEW_MATRIX, "View mutation\nmatrix", {186, 21, 76, 26}},
       {ControlKind::GroupBox, IDC_ADV_DVI_GROUP, "DVI options", {7, 72, 165, 50}},
       {ControlKind::CheckBox, IDC_ADV_QUICK_SEARCH, "Quick search", {14, 85, 90, 10}},
       {ControlKind::Static, IDC_ADV_MISMATCHES_LABEL, "Allowed mismatches", {14, 103, 80, 9}},
       {ControlKind::Edit, IDC_ADV_MISMATCHES, "", {100, 101, 60, 14}},
       {ControlKind::GroupBox, IDC_ADV_SIMULATION_GROUP, "Simulation raw data", {178, 72, 175, 50}},
       {ControlKind::CheckBox, IDC_ADV_SAVE_GENOTYPES, "Save genotype data", {186, 85, 150, 10}},
       {ControlKind::CheckBox, IDC_ADV_SAVE_COMPLETE, "Save complete data", {186, 102, 150, 10}},
       {ControlKind::GroupBox, IDC_ADV_DROPOUT_GROUP, "Dropout (Logistic model)", {7, 127, 165, 66}},
       {ControlKind::CheckBox, IDC_ADV_USE_LOGISTIC, "Use", {14, 140, 50, 10}},
       {ControlKind::Static, IDC_ADV_BETA0_LABEL, "Beta0", {14, 157, 30, 9}},
       {ControlKind::Edit, IDC_ADV_BETA0, "", {50, 155, 70, 14}},
       {ControlKind::Static, IDC_ADV_BETA1_LABEL, "Beta1", {14, 175, 30, 9}},
       {ControlKind::Edit, IDC_ADV_BETA1, "", {50, 173, 70, 14}},
       {ControlKind::GroupBox, IDC_ADV_OTHER_GROUP, "Other", {178, 127, 175, 66}},
       {ControlKind::CheckBox, IDC_ADV_SWEEP, "Step dropout\nprobability", {186, 138, 76, 20}},
       {ControlKind::CheckBox, IDC_ADV_FORCE_MINOR, "Force minor\nallele frequency", {266, 138, 84, 20}},
       {ControlKind::Static, IDC_ADV_MODE_LABEL, "Genarium mode", {186, 169, 60, 9}},
       {ControlKind::ComboBox, IDC_ADV_MODE, "", {250, 167, 98, 80}},
       {ControlKind::GroupBox, IDC_ADV_DIRECT_GROUP, "Direct/Identity matches", {7, 198, 346, 36}},
       {ControlKind::Static, IDC_ADV_TYPING_ERROR_LABEL, "Typing error", {14, 213, 50, 9}},
       {ControlKind::Edit, IDC_ADV_TYPING_ERROR, "", {66, 211, 50, 14}},
       {ControlKind::Static, IDC_ADV_DROPOUT_LABEL, "Dropout probability", {122, 213, 74, 9}},
       {ControlKind::Edit, IDC_ADV_DROPOUT, "", {198, 211, 40, 14}},
       {ControlKind::Static, IDC_ADV_DROPIN_LABEL, "Dropin parameter", {244, 213, 64, 9}},
       {ControlKind::Edit, IDC_ADV_DROPIN, "", {308, 211, 40, 14}},
       {ControlKind::Button, IDC_ADV_SAVE, "Save", {247, 241, 50, 14}, style::kDefault},
       {ControlKind::Button, IDC_ADV_CLOSE, "Close", {303, 241, 50, 14}}},
      0};
  return t;
}

const ui::DialogTemplate& CompareDnaTemplate() {
  static const ui::DialogTemplate t{
      IDD_COMPARE_DNA,
      "Compare DNA",
      {0, 0, 360, 195},
      {{ControlKind::ListView, IDC_COMPARE_LIST, "", {7, 7, 346, 160},
        style::kShowSelAlways | style::kVScroll},
       {ControlKind::Edit, IDC_COMPARE_TOTAL, "", {7, 174, 200, 14}, style::kReadOnly},
       {ControlKind::Button, IDC_COMPARE_SAVE, "Save", {247, 174, 50, 14}},
       {ControlKind::Button, IDC_COMPARE_CLOSE, "Close", {303, 174, 50, 14}, style::kDefault}},
      0};
  return t;
}

}  // namespace res
