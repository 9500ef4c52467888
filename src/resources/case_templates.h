#pragma once
// Dialog templates of the case data windows, with their control ids: persons (311), case DNA
// (313), known relations (315), select database (328), DNA entry (329, and 383 with peak
// heights), advanced options (377) and DNA comparison (378).

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_PERSONS = 311;              // CPersonsDlg
inline constexpr int IDC_PERSONS_REMOVE = 1001;
inline constexpr int IDC_PERSONS_EDIT = 1002;
inline constexpr int IDC_PERSONS_ADD = 1003;         // "&Add", or "Change" while editing
inline constexpr int IDC_PERSONS_MALE = 1004;
inline constexpr int IDC_PERSONS_FEMALE = 1005;
inline constexpr int IDC_PERSONS_LIST = 1006;
inline constexpr int IDC_PERSONS_NAME = 1007;
inline constexpr int IDC_PERSONS_ADD_GROUP = 1020;
inline constexpr int IDC_PERSONS_YEAR_GROUP = 1021;
inline constexpr int IDC_PERSONS_DATABASES = 1065;
inline constexpr int IDC_PERSONS_GENDER_GROUP = 1095;
inline constexpr int IDC_PERSONS_IS_CHILD = 1096;
inline constexpr int IDC_PERSONS_YEAR = 1268;
inline constexpr int ID_PERSONS_ENTER = 32842;       // the Enter accelerator: Add

inline constexpr int IDD_CASE_DNA = 313;             // CCaseDlg
inline constexpr int IDC_CASE_PERSONS = 1034;
inline constexpr int IDC_CASE_EDIT_DNA = 1035;
inline constexpr int IDC_CASE_REMOVE_DNA = 1036;
inline constexpr int IDC_CASE_COMPARE = 1037;
inline constexpr int IDC_CASE_REMOVE_PERSON = 1038;
inline constexpr int IDC_CASE_CHANGE_DATABASE = 1039;
inline constexpr int IDC_CASE_IMPORT = 1040;
inline constexpr int IDC_CASE_EXPORT = 1041;
inline constexpr int IDC_CASE_DATABASE_LABEL = 1042;

inline constexpr int IDD_KNOWN = 315;                // CKnownDlg
inline constexpr int IDC_KNOWN_REMOVE = 1024;
inline constexpr int IDC_KNOWN_ADD_LABEL = 1025;
inline constexpr int IDC_KNOWN_PARENT = 1029;
inline constexpr int IDC_KNOWN_CHILD = 1030;
inline constexpr int IDC_KNOWN_ADD = 1031;
inline constexpr int IDC_KNOWN_LIST = 1032;

inline constexpr int IDD_SELECT_DATABASE = 328;      // CSelectDatabaseDlg
inline constexpr int IDC_SELECT_DATABASE_LIST = 1043;
inline constexpr int IDC_SELECT_DATABASE_SAVE = 1044;

inline constexpr int IDD_DNA_DATA = 329;             // CDNADataDlg
inline constexpr int IDD_DNA_DATA_HEIGHTS = 383;     // CDNADataDlg2
inline constexpr int IDC_DNA_LIST = 1064;
inline constexpr int IDC_DNA_ALLELE1 = 1066;         // several-allele layout: the slot
inline constexpr int IDC_DNA_SYSTEM = 1067;
inline constexpr int IDC_DNA_ALLELE2 = 1068;         // several-allele layout: the slot's allele
inline constexpr int IDC_DNA_ADD = 1069;
inline constexpr int IDC_DNA_EDIT = 1070;
inline constexpr int IDC_DNA_REMOVE = 1071;
inline constexpr int IDC_DNA_CLOSE = 1072;
inline constexpr int IDC_DNA_DROPOUT = 1073;         // "Consider dropout"
inline constexpr int IDC_DNA_GROUP = 1074;           // "Add observation"
inline constexpr int IDC_DNA_PERSON = 1075;          // "DNA data for person: ..."
inline constexpr int IDC_DNA_HEIGHT1 = 1009;
inline constexpr int IDC_DNA_HEIGHT2 = 1010;
inline constexpr int IDC_DNA_HEIGHT1_LABEL = 1076;
inline constexpr int IDC_DNA_HEIGHT2_LABEL = 1077;

inline constexpr int IDD_ADVANCED = 377;             // CAdvancedDlg
inline constexpr int IDC_ADV_DECIMALS = 1009;
inline constexpr int IDC_ADV_BETA0 = 1011;
inline constexpr int IDC_ADV_BETA1 = 1012;
inline constexpr int IDC_ADV_MISMATCHES = 1013;
inline constexpr int IDC_ADV_SAVE = 1345;
inline constexpr int IDC_ADV_CLOSE = 1346;
inline constexpr int IDC_ADV_SETTING_GROUP = 1347;
inline constexpr int IDC_ADV_SIMULATION_GROUP = 1348;
inline constexpr int IDC_ADV_DROPOUT_GROUP = 1349;
inline constexpr int IDC_ADV_SWEEP = 1350;
inline constexpr int IDC_ADV_QUICK_SEARCH = 1351;
inline constexpr int IDC_ADV_DECIMALS_LABEL = 1352;
inline constexpr int IDC_ADV_VIEW_MATRIX = 1353;
inline constexpr int IDC_ADV_BETA0_LABEL = 1354;
inline constexpr int IDC_ADV_BETA1_LABEL = 1355;
inline constexpr int IDC_ADV_MUTATIONS_GROUP = 1356;
inline constexpr int IDC_ADV_DVI_GROUP = 1357;
inline constexpr int IDC_ADV_MISMATCHES_LABEL = 1358;
inline constexpr int IDC_ADV_SAVE_GENOTYPES = 1359;
inline constexpr int IDC_ADV_SAVE_COMPLETE = 1360;
inline constexpr int IDC_ADV_OTHER_GROUP = 1361;
inline constexpr int IDC_ADV_FORCE_MINOR = 1362;
inline constexpr int IDC_ADV_DIRECT_GROUP = 1363;
inline constexpr int IDC_ADV_USE_LOGISTIC = 1380;
inline constexpr int IDC_ADV_MODE = 1511;
inline constexpr int IDC_ADV_MODE_LABEL = 1512;
inline constexpr int IDC_ADV_DROPIN_LABEL = 1519;
inline constexpr int IDC_ADV_DROPOUT_LABEL = 1520;
inline constexpr int IDC_ADV_TYPING_ERROR_LABEL = 1521;
inline constexpr int IDC_ADV_DROPIN = 1522;
inline constexpr int IDC_ADV_TYPING_ERROR = 1523;
inline constexpr int IDC_ADV_DROPOUT = 1524;

inline constexpr int IDD_COMPARE_DNA = 378;          // CCompareDNADlg
inline constexpr int IDC_COMPARE_TOTAL = 1009;
inline constexpr int IDC_COMPARE_LIST = 1016;
inline constexpr int IDC_COMPARE_CLOSE = 1349;
inline constexpr int IDC_COMPARE_SAVE = 1350;

const ui::DialogTemplate& PersonsTemplate();
const ui::DialogTemplate& CaseDnaTemplate();
const ui::DialogTemplate& KnownRelationsTemplate();
const ui::DialogTemplate& SelectDatabaseTemplate();
const ui::DialogTemplate& DnaDataTemplate();
const ui::DialogTemplate& DnaDataHeightsTemplate();
const ui::DialogTemplate& AdvancedTemplate();
const ui::DialogTemplate& CompareDnaTemplate();

}  // namespace res
