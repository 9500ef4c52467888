#pragma once
// Dialog templates of the DVI results side: the results window "DVI module - Results" (355),
// "Set match limit" (357) and "Confirm match" (375), with their control ids.

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_DVI_RESULTS = 355;          // CMissingResultsDlg
inline constexpr int IDC_DVI_PROJECT = 7001;          // "Project name is: ..."
inline constexpr int IDC_DVI_COUNT = 7002;            // "Number of matches: ..."
inline constexpr int IDC_DVI_MATCHES = 7003;          // the match list
inline constexpr int IDC_DVI_SEARCH_GROUP = 7004;
inline constexpr int IDC_DVI_MATCH_GROUP = 7005;
inline constexpr int IDC_DVI_SEARCH = 7006;
inline constexpr int IDC_DVI_QUICK_SCAN = 7007;
inline constexpr int IDC_DVI_SORT = 7008;
inline constexpr int IDC_DVI_THRESHOLD = 7009;        // "Apply threshold"
inline constexpr int IDC_DVI_DISPLAY = 7010;
inline constexpr int IDC_DVI_VIEW = 7011;
inline constexpr int IDC_DVI_CONFIRM = 7012;
inline constexpr int IDC_DVI_REMOVE = 7013;
inline constexpr int IDC_DVI_REPORT = 7014;
inline constexpr int IDC_DVI_EXPORT = 7015;
inline constexpr int IDC_DVI_CLOSE = 7016;
inline constexpr int IDC_DVI_PREVIOUS = 7017;

inline constexpr int IDD_MATCH_LIMIT = 357;          // CMatchDlg
inline constexpr int IDC_MATCH_LABEL = 7030;
inline constexpr int IDC_MATCH_LIMIT = 7031;
inline constexpr int IDC_MATCH_KIND = 7032;
inline constexpr int IDC_MATCH_UPDATE = 7033;
inline constexpr int IDC_MATCH_CANCEL = 7034;

inline constexpr int IDD_CONFIRM_MATCH = 375;        // CConfirmMatchDlg
inline constexpr int IDC_CONFIRM_ACTION_GROUP = 7040;
inline constexpr int IDC_CONFIRM_ACTION = 7041;
inline constexpr int IDC_CONFIRM_MATCH_GROUP = 7042;
inline constexpr int IDC_CONFIRM_TEXT = 7043;
inline constexpr int IDC_CONFIRM_MERGE_LABEL = 7044;
inline constexpr int IDC_CONFIRM_PERSON = 7045;
inline constexpr int IDC_CONFIRM_CONFIRM = 7046;
inline constexpr int IDC_CONFIRM_REPORT = 7047;
inline constexpr int IDC_CONFIRM_CANCEL = 7048;

const ui::DialogTemplate& DviResultsTemplate();
const ui::DialogTemplate& MatchLimitTemplate();
const ui::DialogTemplate& ConfirmMatchTemplate();

}  // namespace res
