/*
 * Names the resource ids and control ids of four familial-searching dialogs and declares one
 * accessor per dialog, each returning a const reference to its template. The control ids come in
 * blocks that do not overlap: 21200 to 21217, 21230 to 21267, 21270 to 21283 and 21285 to 21298.
 * All of these lie above the search page's 21101 to 21138. Within a block, the order of the ids is
 * not always the order of the controls in the template.
 */
#pragma once
// Dialog templates of the familial-searching wizard's first two pages ("Familial searching -
// Import database", "Familial searching - Options") and of the two windows they open ("Find
// sample", "Known contributors"), with their control ids.

#include "ui/templates.h"

namespace res {

// IDC_FSDB_SIZE takes the block's last id, 21217, although the template places its static right
// below the list.
inline constexpr int IDD_FS_DATABASE = 523;          // CDatabaseSearchImportDlg
inline constexpr int IDC_FSDB_LIST = 21200;
inline constexpr int IDC_FSDB_ADD_GROUP = 21201;
inline constexpr int IDC_FSDB_NAME = 21202;
inline constexpr int IDC_FSDB_GENDER_GROUP = 21203;
inline constexpr int IDC_FSDB_MALE = 21204;
inline constexpr int IDC_FSDB_FEMALE = 21205;
inline constexpr int IDC_FSDB_MIXTURE = 21206;
inline constexpr int IDC_FSDB_ADD = 21207;
inline constexpr int IDC_FSDB_EDIT_PERSON = 21208;
inline constexpr int IDC_FSDB_EDIT_DNA = 21209;
inline constexpr int IDC_FSDB_COMPARE = 21210;
inline constexpr int IDC_FSDB_REMOVE = 21211;
inline constexpr int IDC_FSDB_IMPORT = 21212;
inline constexpr int IDC_FSDB_BLIND_SEARCH = 21213;
inline constexpr int IDC_FSDB_FIND = 21214;
inline constexpr int IDC_FSDB_NEXT = 21215;
inline constexpr int IDC_FSDB_CLOSE = 21216;
inline constexpr int IDC_FSDB_SIZE = 21217;

// This is the largest block here, 38 ids from 21230 to 21267.
inline constexpr int IDD_FS_PROFILES = 524;          // CDatabaseSearchProfileDlg
inline constexpr int IDC_FSP_PROFILES_GROUP = 21230;
inline constexpr int IDC_FSP_LIST = 21231;
inline constexpr int IDC_FSP_EDIT_PERSON = 21232;
inline constexpr int IDC_FSP_EDIT_DNA = 21233;
inline constexpr int IDC_FSP_REMOVE = 21234;
inline constexpr int IDC_FSP_REMOVE_ALL = 21235;
inline constexpr int IDC_FSP_KNOWN = 21236;
inline constexpr int IDC_FSP_IMPORT = 21237;
inline constexpr int IDC_FSP_ADD_GROUP = 21238;
inline constexpr int IDC_FSP_NAME = 21239;
inline constexpr int IDC_FSP_GENDER_GROUP = 21240;
// Male and Female take consecutive ids, as in every gender pair of this header.
inline constexpr int IDC_FSP_MALE = 21241;
inline constexpr int IDC_FSP_FEMALE = 21242;
inline constexpr int IDC_FSP_MIXTURE = 21243;
inline constexpr int IDC_FSP_ADD = 21244;
inline constexpr int IDC_FSP_OPTIONS_GROUP = 21245;
inline constexpr int IDC_FSP_THRESHOLD_LABEL = 21246;
inline constexpr int IDC_FSP_THRESHOLD = 21247;
inline constexpr int IDC_FSP_THETA_LABEL = 21248;
inline constexpr int IDC_FSP_THETA = 21249;
inline constexpr int IDC_FSP_DIRECT_GROUP = 21250;
inline constexpr int IDC_FSP_DROPIN_LABEL = 21251;
inline constexpr int IDC_FSP_DROPIN = 21252;
inline constexpr int IDC_FSP_DROPOUT_LABEL = 21253;
inline constexpr int IDC_FSP_DROPOUT = 21254;
inline constexpr int IDC_FSP_ERROR_LABEL = 21255;
inline constexpr int IDC_FSP_ERROR = 21256;
inline constexpr int IDC_FSP_RELATIONS = 21257;   // kRelationshipsColumn
inline constexpr int IDC_FSP_VERSUS_GROUP = 21258;
// The four Scale versus radios take consecutive ids, 21259 to 21262, in the order they sit top to
// bottom in the template.
inline constexpr int IDC_FSP_UNRELATED = 21259;
inline constexpr int IDC_FSP_2ND_COUSINS = 21260;
inline constexpr int IDC_FSP_COUSINS = 21261;
inline constexpr int IDC_FSP_SIBLINGS = 21262;
inline constexpr int IDC_FSP_INFO_GROUP = 21263;
inline constexpr int IDC_FSP_INFO = 21264;
inline constexpr int IDC_FSP_PREV = 21265;
inline constexpr int IDC_FSP_CLOSE = 21266;
// Prev, Close and Next take consecutive ids in their left-to-right order on the page.
inline constexpr int IDC_FSP_NEXT = 21267;
// The caption of the relationships list.
inline constexpr char kRelationshipsColumn[] = "Relationships";

// This block starts at 21270, two past the options page's Next. IDC_FIND_LIST comes last, at
// 21283, although the template lists it before the action buttons.
inline constexpr int IDD_FIND_SAMPLE = 525;          // CFindSampleDlg
inline constexpr int IDC_FIND_OPTIONS_GROUP = 21270;
inline constexpr int IDC_FIND_STRING_LABEL = 21271;
inline constexpr int IDC_FIND_STRING = 21272;
inline constexpr int IDC_FIND_CATEGORY_LABEL = 21273;
inline constexpr int IDC_FIND_CATEGORY = 21274;
inline constexpr int IDC_FIND_ACTIONS_GROUP = 21275;
inline constexpr int IDC_FIND_FIND = 21276;
inline constexpr int IDC_FIND_VIEW = 21277;
inline constexpr int IDC_FIND_MOVE = 21278;
inline constexpr int IDC_FIND_COPY = 21279;
inline constexpr int IDC_FIND_REMOVE = 21280;
inline constexpr int IDC_FIND_EXPORT = 21281;
inline constexpr int IDC_FIND_CLOSE = 21282;
inline constexpr int IDC_FIND_LIST = 21283;

// This block begins at 21285, leaving 21284 unused between the find dialog and this one.
inline constexpr int IDD_KNOWN_PROFILES = 526;       // CKnownProfilesDlg
inline constexpr int IDC_KP_LIST = 21285;
inline constexpr int IDC_KP_ADD_GROUP = 21286;
inline constexpr int IDC_KP_NAME_LABEL = 21287;
inline constexpr int IDC_KP_NAME = 21288;
inline constexpr int IDC_KP_GENDER_GROUP = 21289;
inline constexpr int IDC_KP_MALE = 21290;
inline constexpr int IDC_KP_FEMALE = 21291;
inline constexpr int IDC_KP_ADD = 21292;
inline constexpr int IDC_KP_EDIT_PERSON = 21293;
inline constexpr int IDC_KP_EDIT_DNA = 21294;
inline constexpr int IDC_KP_COMPARE = 21295;
inline constexpr int IDC_KP_REMOVE = 21296;
inline constexpr int IDC_KP_IMPORT = 21297;
inline constexpr int IDC_KP_CLOSE = 21298;

// Each returns a reference to a static that familial_templates.cpp builds on the first call, so a
// caller may hold the reference for the whole run.
const ui::DialogTemplate& FamilialDatabaseTemplate();
const ui::DialogTemplate& FamilialProfilesTemplate();
const ui::DialogTemplate& FindSampleTemplate();
const ui::DialogTemplate& KnownProfilesTemplate();

}  // namespace res
