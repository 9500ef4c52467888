/*
 * Names the dialog ids and control ids of the older DVI wizard's five dialogs and declares their
 * accessors. Control ids come in blocks from 6400: persons 6400 to 6412, pedigrees 6420 to 6433,
 * relations 6440 to 6447 and results 6460 to 6468. Each block starts on a multiple of 20, and all
 * of them lie above the newer DVI pages' 6300 to 6398.
 */
#pragma once
// Dialog templates of the older DVI wizard: "DVI - Reference persons" (340), "DVI - Unidentified
// persons" (343), "DVI - Edit pedigrees" (345), "Reference pedigree - Relations" (332) and
// "DVI - Results" (346), with their control ids.

#include "ui/templates.h"

namespace res {

// The two person pages share their control ids.
inline constexpr int IDD_OLD_DVI_REFERENCES = 340;   // CDVIAddRefDlg
inline constexpr int IDD_OLD_DVI_UNIDENTIFIED = 343; // CAddUnidentifiedDlg
inline constexpr int IDC_OLD_PERSONS_LIST = 6400;
inline constexpr int IDC_OLD_PERSONS_ADD_GROUP = 6401;
inline constexpr int IDC_OLD_PERSONS_NAME = 6402;
inline constexpr int IDC_OLD_PERSONS_GENDER_GROUP = 6403;
inline constexpr int IDC_OLD_PERSONS_MALE = 6404;
inline constexpr int IDC_OLD_PERSONS_FEMALE = 6405;
inline constexpr int IDC_OLD_PERSONS_ADD = 6406;
inline constexpr int IDC_OLD_PERSONS_REMOVE = 6407;
inline constexpr int IDC_OLD_PERSONS_IMPORT = 6408;
inline constexpr int IDC_OLD_PERSONS_EDIT_DNA = 6409;
inline constexpr int IDC_OLD_PERSONS_NEXT = 6410;
inline constexpr int IDC_OLD_PERSONS_CLOSE = 6411;
inline constexpr int IDC_OLD_PERSONS_PREVIOUS = 6412;  // unidentified page only

// Next (6431) is numbered before Previous (6432), although the template places Previous to the
// left of Next.
inline constexpr int IDD_OLD_DVI_PEDIGREES = 345;    // CDVIPedDlg
inline constexpr int IDC_OLD_PEDS_REFERENCE_LABEL = 6420;
inline constexpr int IDC_OLD_PEDS_REFERENCE = 6421;
inline constexpr int IDC_OLD_PEDS_REFERENCE_EDIT = 6422;
inline constexpr int IDC_OLD_PEDS_EMPTY = 6423;
inline constexpr int IDC_OLD_PEDS_TEMPLATE_LABEL = 6424;
inline constexpr int IDC_OLD_PEDS_TEMPLATES = 6425;
inline constexpr int IDC_OLD_PEDS_ADD = 6426;
inline constexpr int IDC_OLD_PEDS_EDIT = 6427;
inline constexpr int IDC_OLD_PEDS_REMOVE = 6428;
inline constexpr int IDC_OLD_PEDS_INFO_LABEL = 6429;
inline constexpr int IDC_OLD_PEDS_INFO = 6430;
inline constexpr int IDC_OLD_PEDS_NEXT = 6431;
inline constexpr int IDC_OLD_PEDS_PREVIOUS = 6432;
inline constexpr int IDC_OLD_PEDS_CLOSE = 6433;

// The relations dialog has id 332, below the references page's 340, even though its controls are
// numbered after the pedigree block.
inline constexpr int IDD_OLD_DVI_RELATIONS = 332;    // CDVIAddRelations
inline constexpr int IDC_OLD_RELATIONS_LIST = 6440;
inline constexpr int IDC_OLD_RELATIONS_GROUP = 6441;
inline constexpr int IDC_OLD_RELATIONS_PARENT = 6442;
inline constexpr int IDC_OLD_RELATIONS_CHILD = 6443;
inline constexpr int IDC_OLD_RELATIONS_ADD = 6444;
inline constexpr int IDC_OLD_RELATIONS_REMOVE = 6445;
inline constexpr int IDC_OLD_RELATIONS_EXTRA = 6446;
inline constexpr int IDC_OLD_RELATIONS_CLOSE = 6447;

// The results block ends the wizard's ids at 6468.
inline constexpr int IDD_OLD_DVI_RESULTS = 346;      // CDVIResultsDlg
inline constexpr int IDC_OLD_RESULTS_LIST = 6460;
inline constexpr int IDC_OLD_RESULTS_LABEL = 6461;
inline constexpr int IDC_OLD_RESULTS_SORT = 6462;
inline constexpr int IDC_OLD_RESULTS_REMOVE = 6463;
inline constexpr int IDC_OLD_RESULTS_DISPLAY = 6464;
inline constexpr int IDC_OLD_RESULTS_PRIOR = 6465;
inline constexpr int IDC_OLD_RESULTS_SAVE = 6466;
inline constexpr int IDC_OLD_RESULTS_PREVIOUS = 6467;
inline constexpr int IDC_OLD_RESULTS_CLOSE = 6468;

// Each accessor returns a const reference to a static that is built on its first call, so repeated
// calls yield the same template.
const ui::DialogTemplate& OldDviReferencesTemplate();
const ui::DialogTemplate& OldDviUnidentifiedTemplate();
const ui::DialogTemplate& OldDviPedigreesTemplate();
const ui::DialogTemplate& OldDviRelationsTemplate();
const ui::DialogTemplate& OldDviResultsTemplate();

}  // namespace res
