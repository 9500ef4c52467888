#pragma once
// Dialog templates of the familial-searching wizard's first two pages ("Familial searching -
// Import database", "Familial searching - Options") and of the two windows they open ("Find
// sample", "Known contributors"), with their control ids.

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_FS_DATABASE = 385;          // CDatabaseSearchImportDlg
inline constexpr int IDC_FSDB_LIST = 5900;
inline constexpr int IDC_FSDB_ADD_GROUP = 5901;
inline constexpr int IDC_FSDB_NAME = 5902;
inline constexpr int IDC_FSDB_GENDER_GROUP = 5903;
inline constexpr int IDC_FSDB_MALE = 5904;
inline constexpr int IDC_FSDB_FEMALE = 5905;
inline constexpr int IDC_FSDB_MIXTURE = 5906;
inline constexpr int IDC_FSDB_ADD = 5907;
inline constexpr int IDC_FSDB_EDIT_PERSON = 5908;
inline constexpr int IDC_FSDB_EDIT_DNA = 5909;
inline constexpr int IDC_FSDB_COMPARE = 5910;
inline constexpr int IDC_FSDB_REMOVE = 5911;
inline constexpr int IDC_FSDB_IMPORT = 5912;
inline constexpr int IDC_FSDB_BLIND_SEARCH = 5913;
inline constexpr int IDC_FSDB_FIND = 5914;
inline constexpr int IDC_FSDB_NEXT = 5915;
inline constexpr int IDC_FSDB_CLOSE = 5916;
inline constexpr int IDC_FSDB_SIZE = 5917;

inline constexpr int IDD_FS_PROFILES = 386;          // CDatabaseSearchProfileDlg
inline constexpr int IDC_FSP_PROFILES_GROUP = 5930;
inline constexpr int IDC_FSP_LIST = 5931;
inline constexpr int IDC_FSP_EDIT_PERSON = 5932;
inline constexpr int IDC_FSP_EDIT_DNA = 5933;
inline constexpr int IDC_FSP_REMOVE = 5934;
inline constexpr int IDC_FSP_REMOVE_ALL = 5935;
inline constexpr int IDC_FSP_KNOWN = 5936;
inline constexpr int IDC_FSP_IMPORT = 5937;
inline constexpr int IDC_FSP_ADD_GROUP = 5938;
inline constexpr int IDC_FSP_NAME = 5939;
inline constexpr int IDC_FSP_GENDER_GROUP = 5940;
inline constexpr int IDC_FSP_MALE = 5941;
inline constexpr int IDC_FSP_FEMALE = 5942;
inline constexpr int IDC_FSP_MIXTURE = 5943;
inline constexpr int IDC_FSP_ADD = 5944;
inline constexpr int IDC_FSP_OPTIONS_GROUP = 5945;
inline constexpr int IDC_FSP_THRESHOLD_LABEL = 5946;
inline constexpr int IDC_FSP_THRESHOLD = 5947;
inline constexpr int IDC_FSP_THETA_LABEL = 5948;
inline constexpr int IDC_FSP_THETA = 5949;
inline constexpr int IDC_FSP_DIRECT_GROUP = 5950;
inline constexpr int IDC_FSP_DROPIN_LABEL = 5951;
inline constexpr int IDC_FSP_DROPIN = 5952;
inline constexpr int IDC_FSP_DROPOUT_LABEL = 5953;
inline constexpr int IDC_FSP_DROPOUT = 5954;
inline constexpr int IDC_FSP_ERROR_LABEL = 5955;
inline constexpr int IDC_FSP_ERROR = 5956;
inline constexpr int IDC_FSP_RELATIONS = 5957;
inline constexpr int IDC_FSP_VERSUS_GROUP = 5958;
inline constexpr int IDC_FSP_UNRELATED = 5959;
inline constexpr int IDC_FSP_2ND_COUSINS = 5960;
inline constexpr int IDC_FSP_COUSINS = 5961;
inline constexpr int IDC_FSP_SIBLINGS = 5962;
inline constexpr int IDC_FSP_INFO_GROUP = 5963;
inline constexpr int IDC_FSP_INFO = 5964;
inline constexpr int IDC_FSP_PREV = 5965;
inline constexpr int IDC_FSP_CLOSE = 5966;
inline constexpr int IDC_FSP_NEXT = 5967;

inline constexpr int IDD_FIND_SAMPLE = 387;          // CFindSampleDlg
inline constexpr int IDC_FIND_OPTIONS_GROUP = 5970;
inline constexpr int IDC_FIND_STRING_LABEL = 5971;
inline constexpr int IDC_FIND_STRING = 5972;
inline constexpr int IDC_FIND_CATEGORY_LABEL = 5973;
inline constexpr int IDC_FIND_CATEGORY = 5974;
inline constexpr int IDC_FIND_ACTIONS_GROUP = 5975;
inline constexpr int IDC_FIND_FIND = 5976;
inline constexpr int IDC_FIND_VIEW = 5977;
inline constexpr int IDC_FIND_MOVE = 5978;
inline constexpr int IDC_FIND_COPY = 5979;
inline constexpr int IDC_FIND_REMOVE = 5980;
inline constexpr int IDC_FIND_EXPORT = 5981;
inline constexpr int IDC_FIND_CLOSE = 5982;
inline constexpr int IDC_FIND_LIST = 5983;

inline constexpr int IDD_KNOWN_PROFILES = 388;       // CKnownProfilesDlg
inline constexpr int IDC_KP_LIST = 5985;
inline constexpr int IDC_KP_ADD_GROUP = 5986;
inline constexpr int IDC_KP_NAME_LABEL = 5987;
inline constexpr int IDC_KP_NAME = 5988;
inline constexpr int IDC_KP_GENDER_GROUP = 5989;
inline constexpr int IDC_KP_MALE = 5990;
inline constexpr int IDC_KP_FEMALE = 5991;
inline constexpr int IDC_KP_ADD = 5992;
inline constexpr int IDC_KP_EDIT_PERSON = 5993;
inline constexpr int IDC_KP_EDIT_DNA = 5994;
inline constexpr int IDC_KP_COMPARE = 5995;
inline constexpr int IDC_KP_REMOVE = 5996;
inline constexpr int IDC_KP_IMPORT = 5997;
inline constexpr int IDC_KP_CLOSE = 5998;

const ui::DialogTemplate& FamilialDatabaseTemplate();
const ui::DialogTemplate& FamilialProfilesTemplate();
const ui::DialogTemplate& FindSampleTemplate();
const ui::DialogTemplate& KnownProfilesTemplate();

}  // namespace res
