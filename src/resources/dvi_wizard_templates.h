/*
 * Gives five DVI dialogs a resource id each, plus a block of control ids, and declares one
 * accessor per dialog that returns its template. The control blocks do not overlap: 6300 to 6319,
 * 6330 to 6343, 6350 to 6369, 6380 to 6390 and 6395 to 6398. All of them sit below the older DVI
 * wizard's blocks, which start at 6400. The dialog ids are not in the order of their control
 * blocks: 347 has the fourth block and 374 the last.
 */
#pragma once
// Dialog templates of the DVI wizard's first two pages and their editors: the unidentified
// persons page (353), the reference families page (354), the reference family editor (356), the
// template pedigree editor (347) and the sample move dialog (374), with their control ids.

#include "ui/templates.h"

namespace res {

// This block runs from 6300 to 6319 without gaps, and the Male and Female radios take the
// consecutive ids 6305 and 6306.
inline constexpr int IDD_DVI_UNIDENTIFIED = 353;     // CMissingAddUnidDlg
inline constexpr int IDC_UNID_PERSONS = 6300;
inline constexpr int IDC_UNID_COUNT = 6301;
inline constexpr int IDC_UNID_ADD_GROUP = 6302;
inline constexpr int IDC_UNID_NAME = 6303;
inline constexpr int IDC_UNID_GENDER_GROUP = 6304;
inline constexpr int IDC_UNID_MALE = 6305;
inline constexpr int IDC_UNID_FEMALE = 6306;
inline constexpr int IDC_UNID_ADD = 6307;
inline constexpr int IDC_UNID_EDIT_PERSON = 6308;
inline constexpr int IDC_UNID_REMOVE = 6309;
inline constexpr int IDC_UNID_IMPORT = 6310;
inline constexpr int IDC_UNID_EDIT_DNA = 6311;
inline constexpr int IDC_UNID_COMPARE = 6312;
inline constexpr int IDC_UNID_MOVE = 6313;
inline constexpr int IDC_UNID_BLIND_SEARCH = 6314;
inline constexpr int IDC_UNID_SIZE_GROUP = 6315;
inline constexpr int IDC_UNID_SIZE = 6316;
inline constexpr int IDC_UNID_USE_LIST = 6317;
inline constexpr int IDC_UNID_NEXT = 6318;
inline constexpr int IDC_UNID_CLOSE = 6319;

// This block runs from 6330 to 6343. Previous is numbered after Close, so the id order is not the
// order of the wizard's navigation buttons.
inline constexpr int IDD_DVI_FAMILIES = 354;         // CMissingAddRefDlg
inline constexpr int IDC_REFS_FAMILIES = 6330;
inline constexpr int IDC_REFS_FAMILY_GROUP = 6331;
inline constexpr int IDC_REFS_ADD = 6332;
inline constexpr int IDC_REFS_EDIT = 6333;
inline constexpr int IDC_REFS_REMOVE = 6334;
inline constexpr int IDC_REFS_IMPORT_GROUP = 6335;
inline constexpr int IDC_REFS_DATA_ONLY = 6336;
inline constexpr int IDC_REFS_SIMPLE = 6337;
inline constexpr int IDC_REFS_CODIS = 6338;
inline constexpr int IDC_REFS_MULTIPLE = 6339;
inline constexpr int IDC_REFS_COUNT = 6340;
inline constexpr int IDC_REFS_NEXT = 6341;
inline constexpr int IDC_REFS_CLOSE = 6342;
inline constexpr int IDC_REFS_PREVIOUS = 6343;

// These twenty ids run from 6350 to 6369, which leaves 6370 to 6379 unused before the template
// editor's block.
inline constexpr int IDD_DVI_FAMILY = 356;           // CMissingAddFamily
inline constexpr int IDC_FAMILY_NAME_LABEL = 6350;
inline constexpr int IDC_FAMILY_NAME = 6351;
inline constexpr int IDC_FAMILY_PERSONS_GROUP = 6352;
inline constexpr int IDC_FAMILY_PERSONS = 6353;
inline constexpr int IDC_FAMILY_REMOVE = 6354;
inline constexpr int IDC_FAMILY_IMPORT = 6355;
inline constexpr int IDC_FAMILY_EDIT_DNA = 6356;
inline constexpr int IDC_FAMILY_EDIT_PERSON = 6357;
inline constexpr int IDC_FAMILY_ADD_GROUP = 6358;
inline constexpr int IDC_FAMILY_PERSON_NAME = 6359;
inline constexpr int IDC_FAMILY_GENDER_GROUP = 6360;
inline constexpr int IDC_FAMILY_MALE = 6361;
inline constexpr int IDC_FAMILY_FEMALE = 6362;
inline constexpr int IDC_FAMILY_ADD = 6363;
inline constexpr int IDC_FAMILY_PEDIGREES_GROUP = 6364;
inline constexpr int IDC_FAMILY_PEDIGREES = 6365;
inline constexpr int IDC_FAMILY_PED_ADD = 6366;
inline constexpr int IDC_FAMILY_PED_EDIT = 6367;
inline constexpr int IDC_FAMILY_PED_REMOVE = 6368;
inline constexpr int IDC_FAMILY_CLOSE = 6369;

// Dialog id 347 is the lowest in this header, yet its controls take 6380 to 6390, the
// second-highest block.
inline constexpr int IDD_DVI_TEMPLATE = 347;         // CDVIAddTemplatePedDlg
inline constexpr int IDC_TEMPLATE_NAME_LABEL = 6380;
inline constexpr int IDC_TEMPLATE_NAME = 6381;
inline constexpr int IDC_TEMPLATE_RELATIONS = 6382;
inline constexpr int IDC_TEMPLATE_ADD_GROUP = 6383;
inline constexpr int IDC_TEMPLATE_RELATIONSHIP = 6384;
inline constexpr int IDC_TEMPLATE_PARENT = 6385;
inline constexpr int IDC_TEMPLATE_CHILD = 6386;
inline constexpr int IDC_TEMPLATE_DIRECT = 6387;
inline constexpr int IDC_TEMPLATE_ADD = 6388;
inline constexpr int IDC_TEMPLATE_REMOVE = 6389;
inline constexpr int IDC_TEMPLATE_CLOSE = 6390;

// This is the smallest block, four ids from 6395 to 6398. It fits between the template editor's
// 6390 and the 6400 where the older DVI wizard's ids begin.
inline constexpr int IDD_MOVE_SAMPLES = 374;         // CMoveSamplesDlg
inline constexpr int IDC_MOVE_LABEL = 6395;
inline constexpr int IDC_MOVE_FAMILIES = 6396;
inline constexpr int IDC_MOVE_MOVE = 6397;
inline constexpr int IDC_MOVE_CANCEL = 6398;

// Each accessor returns a const reference, so callers can read a template's controls but cannot
// edit them through it.
const ui::DialogTemplate& DviUnidentifiedTemplate();
const ui::DialogTemplate& DviFamiliesTemplate();
const ui::DialogTemplate& DviFamilyTemplate();
const ui::DialogTemplate& DviTemplatePedigreeTemplate();
const ui::DialogTemplate& MoveSamplesTemplate();

}  // namespace res
