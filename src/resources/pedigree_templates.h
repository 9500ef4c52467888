#pragma once
// Dialog templates of the pedigrees window and the dialogs it opens, with their control ids:
// pedigrees (316), add/edit pedigree (318), extra persons (319), generate (320), included
// systems (321), parameters (322), result columns (323), and dropout range (324).

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_PEDIGREES = 316;            // CPedigreesDlg
inline constexpr int IDC_PEDS_LIST = 1101;
inline constexpr int IDC_PEDS_CALCULATE = 1102;
inline constexpr int IDC_PEDS_ADD = 1103;
inline constexpr int IDC_PEDS_EDIT = 1104;
inline constexpr int IDC_PEDS_REMOVE = 1105;
inline constexpr int IDC_PEDS_REMOVE_ALL = 1106;
inline constexpr int IDC_PEDS_GENERATE = 1107;
inline constexpr int IDC_PEDS_SORT = 1108;
inline constexpr int IDC_PEDS_SIMULATE = 1109;
inline constexpr int IDC_PEDS_PARAMETERS = 1110;
inline constexpr int IDC_PEDS_INCLUDED = 1111;
inline constexpr int IDC_PEDS_DISPLAY = 1112;
inline constexpr int IDC_PEDS_SCALE = 1113;
inline constexpr int IDC_PEDS_VIEW_RESULT = 1114;
inline constexpr int IDC_PEDS_SAVE_RESULTS = 1115;
inline constexpr int IDC_PEDS_ACTIONS_GROUP = 1116;
inline constexpr int IDC_PEDS_OPTIONS_GROUP = 1117;
inline constexpr int IDC_PEDS_PROJECT_NAME = 1118;
inline constexpr int IDC_PEDS_COUNT = 1119;

inline constexpr int IDD_ADD_PEDIGREE = 318;         // CAddPedigreeDlg
inline constexpr int IDC_ADDPED_NAME = 1131;
inline constexpr int IDC_ADDPED_NAME_LABEL = 1132;
inline constexpr int IDC_ADDPED_RELATION_LABEL = 1133;
inline constexpr int IDC_ADDPED_PARENT = 1134;
inline constexpr int IDC_ADDPED_CHILD = 1135;
inline constexpr int IDC_ADDPED_DIRECT = 1136;
inline constexpr int IDC_ADDPED_ADD = 1137;
inline constexpr int IDC_ADDPED_LIST = 1138;
inline constexpr int IDC_ADDPED_REMOVE = 1139;
inline constexpr int IDC_ADDPED_EXTRA = 1140;
inline constexpr int IDC_ADDPED_CLOSE = 1141;

inline constexpr int IDD_EXTRA_PERSONS = 319;        // CAddExtraPersonsDlg
inline constexpr int IDC_EXTRA_LIST = 1151;
inline constexpr int IDC_EXTRA_ADD_MALE = 1152;
inline constexpr int IDC_EXTRA_ADD_FEMALE = 1153;
inline constexpr int IDC_EXTRA_REMOVE = 1154;

inline constexpr int IDD_GENERATE_PEDS = 320;        // CGeneratePedsDlg
inline constexpr int IDC_GEN_MALES = 1161;
inline constexpr int IDC_GEN_FEMALES = 1162;
inline constexpr int IDC_GEN_MALES_LABEL = 1163;
inline constexpr int IDC_GEN_FEMALES_LABEL = 1164;

inline constexpr int IDD_INCLUDED_SYSTEMS = 321;     // CIncludedSystemsDlg
inline constexpr int IDC_INCL_INCLUDED = 1171;
inline constexpr int IDC_INCL_EXCLUDED = 1172;
inline constexpr int IDC_INCL_EXCLUDE = 1173;        // ">>"
inline constexpr int IDC_INCL_INCLUDE = 1174;        // "<<"
inline constexpr int IDC_INCL_CLOSE = 1175;
// The captions of its two lists.
inline constexpr char kIncludedColumn[] = "Included";
inline constexpr char kExcludedColumn[] = "Excluded";

inline constexpr int IDD_PARAMETERS = 322;           // CParametersDlg
inline constexpr int IDC_PARAM_THETA = 1181;
inline constexpr int IDC_PARAM_GENERATION = 1182;
inline constexpr int IDC_PARAM_MAX_GENERATIONS = 1183;
inline constexpr int IDC_PARAM_INBREEDING = 1184;
inline constexpr int IDC_PARAM_PROMISCUITY = 1185;
inline constexpr int IDC_PARAM_YES = 1186;
inline constexpr int IDC_PARAM_NO = 1187;
inline constexpr int IDC_PARAM_SAVE = 1188;
inline constexpr int IDC_PARAM_PRIOR_GROUP = 1189;
inline constexpr int IDC_PARAM_CASE_GROUP = 1190;

inline constexpr int IDD_DISPLAY = 323;              // CDisplayDlg
inline constexpr int IDC_DISPLAY_PRIOR = 1201;
inline constexpr int IDC_DISPLAY_POSTERIOR = 1202;
inline constexpr int IDC_DISPLAY_LR = 1203;
inline constexpr int IDC_DISPLAY_FOURTH = 1204;
inline constexpr int IDC_DISPLAY_GROUP = 1205;

inline constexpr int IDD_DROPOUT = 324;              // CDropoutDlg
inline constexpr int IDC_DROPOUT_LOWER = 1211;
inline constexpr int IDC_DROPOUT_HIGHER = 1212;
inline constexpr int IDC_DROPOUT_STEP = 1213;
inline constexpr int IDC_DROPOUT_SAVE = 1214;
inline constexpr int IDC_DROPOUT_CALCULATE = 1215;
inline constexpr int IDC_DROPOUT_GROUP = 1216;
inline constexpr int IDC_DROPOUT_LOWER_LABEL = 1217;
inline constexpr int IDC_DROPOUT_HIGHER_LABEL = 1218;
inline constexpr int IDC_DROPOUT_STEP_LABEL = 1219;

const ui::DialogTemplate& PedigreesTemplate();
const ui::DialogTemplate& AddPedigreeTemplate();
const ui::DialogTemplate& ExtraPersonsTemplate();
const ui::DialogTemplate& GeneratePedsTemplate();
const ui::DialogTemplate& IncludedSystemsTemplate();
const ui::DialogTemplate& ParametersTemplate();
const ui::DialogTemplate& DisplayTemplate();
const ui::DialogTemplate& DropoutTemplate();

}  // namespace res
