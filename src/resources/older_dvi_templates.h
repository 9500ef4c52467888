#pragma once
// Dialog templates of the older DVI wizard: "DVI - Reference persons" (340), "DVI - Unidentified
// persons" (343), "DVI - Edit pedigrees" (345), "Reference pedigree - Relations" (332) and
// "DVI - Results" (346), with their control ids.

#include "ui/templates.h"

namespace res {

// The two person pages share their control ids.
inline constexpr int IDD_OLD_DVI_REFERENCES = 340;   // CDVIAddRefDlg
inline constexpr int IDD_OLD_DVI_UNIDENTIFIED = 343; // CAddUnidentifiedDlg
inline constexpr int IDC_OLD_PERSONS_LIST = 6300;
inline constexpr int IDC_OLD_PERSONS_ADD_GROUP = 6301;
inline constexpr int IDC_OLD_PERSONS_NAME = 6302;
inline constexpr int IDC_OLD_PERSONS_GENDER_GROUP = 6303;
inline constexpr int IDC_OLD_PERSONS_MALE = 6304;
inline constexpr int IDC_OLD_PERSONS_FEMALE = 6305;
inline constexpr int IDC_OLD_PERSONS_ADD = 6306;
inline constexpr int IDC_OLD_PERSONS_REMOVE = 6307;
inline constexpr int IDC_OLD_PERSONS_IMPORT = 6308;
inline constexpr int IDC_OLD_PERSONS_EDIT_DNA = 6309;
inline constexpr int IDC_OLD_PERSONS_NEXT = 6310;
inline constexpr int IDC_OLD_PERSONS_CLOSE = 6311;
inline constexpr int IDC_OLD_PERSONS_PREVIOUS = 6312;  // unidentified page only

inline constexpr int IDD_OLD_DVI_PEDIGREES = 345;    // CDVIPedDlg
inline constexpr int IDC_OLD_PEDS_REFERENCE_LABEL = 6320;
inline constexpr int IDC_OLD_PEDS_REFERENCE = 6321;
inline constexpr int IDC_OLD_PEDS_REFERENCE_EDIT = 6322;
inline constexpr int IDC_OLD_PEDS_EMPTY = 6323;
inline constexpr int IDC_OLD_PEDS_TEMPLATE_LABEL = 6324;
inline constexpr int IDC_OLD_PEDS_TEMPLATES = 6325;
inline constexpr int IDC_OLD_PEDS_ADD = 6326;
inline constexpr int IDC_OLD_PEDS_EDIT = 6327;
inline constexpr int IDC_OLD_PEDS_REMOVE = 6328;
inline constexpr int IDC_OLD_PEDS_INFO_LABEL = 6329;
inline constexpr int IDC_OLD_PEDS_INFO = 6330;
inline constexpr int IDC_OLD_PEDS_NEXT = 6331;
inline constexpr int IDC_OLD_PEDS_PREVIOUS = 6332;
inline constexpr int IDC_OLD_PEDS_CLOSE = 6333;

inline constexpr int IDD_OLD_DVI_RELATIONS = 332;    // CDVIAddRelations
inline constexpr int IDC_OLD_RELATIONS_LIST = 6340;
inline constexpr int IDC_OLD_RELATIONS_GROUP = 6341;
inline constexpr int IDC_OLD_RELATIONS_PARENT = 6342;
inline constexpr int IDC_OLD_RELATIONS_CHILD = 6343;
inline constexpr int IDC_OLD_RELATIONS_ADD = 6344;
inline constexpr int IDC_OLD_RELATIONS_REMOVE = 6345;
inline constexpr int IDC_OLD_RELATIONS_EXTRA = 6346;
inline constexpr int IDC_OLD_RELATIONS_CLOSE = 6347;

inline constexpr int IDD_OLD_DVI_RESULTS = 346;      // CDVIResultsDlg
inline constexpr int IDC_OLD_RESULTS_LIST = 6360;
inline constexpr int IDC_OLD_RESULTS_LABEL = 6361;
inline constexpr int IDC_OLD_RESULTS_SORT = 6362;
inline constexpr int IDC_OLD_RESULTS_REMOVE = 6363;
inline constexpr int IDC_OLD_RESULTS_DISPLAY = 6364;
inline constexpr int IDC_OLD_RESULTS_PRIOR = 6365;
inline constexpr int IDC_OLD_RESULTS_SAVE = 6366;
inline constexpr int IDC_OLD_RESULTS_PREVIOUS = 6367;
inline constexpr int IDC_OLD_RESULTS_CLOSE = 6368;

const ui::DialogTemplate& OldDviReferencesTemplate();
const ui::DialogTemplate& OldDviUnidentifiedTemplate();
const ui::DialogTemplate& OldDviPedigreesTemplate();
const ui::DialogTemplate& OldDviRelationsTemplate();
const ui::DialogTemplate& OldDviResultsTemplate();

}  // namespace res
