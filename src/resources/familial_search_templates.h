/*
 * Names the resource ids of the search page and the subset dialog and declares their two template
 * accessors. The search page's controls take 21101 to 21116 and the subset dialog's take 21130 to
 * 21138. Both blocks lie below the 21200 where the familial import page's ids begin.
 */
#pragma once
// Dialog templates of the familial-searching search page "Database search - Perform search" (521)
// and of subset selection "Database subset" (522), with their control ids.

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_FAMILIAL_SEARCH = 521;          // CDatabaseSearchDlg
inline constexpr int IDC_FS_DATABASE_SIZE = 21101;
inline constexpr int IDC_FS_MATCH_COUNT = 21102;
inline constexpr int IDC_FS_MATCHES = 21103;             // the match list
inline constexpr int IDC_FS_SEARCH_GROUP = 21104;
inline constexpr int IDC_FS_SEARCH = 21105;
inline constexpr int IDC_FS_SORT = 21106;
inline constexpr int IDC_FS_SUBSET = 21107;
inline constexpr int IDC_FS_DISPLAY = 21108;
inline constexpr int IDC_FS_MATCH_GROUP = 21109;
inline constexpr int IDC_FS_VIEW = 21110;
inline constexpr int IDC_FS_REPORT_MATCH = 21111;
inline constexpr int IDC_FS_REMOVE = 21112;
inline constexpr int IDC_FS_SUMMARY = 21113;
inline constexpr int IDC_FS_EXPORT = 21114;
inline constexpr int IDC_FS_PREVIOUS = 21115;
inline constexpr int IDC_FS_CLOSE = 21116;

// This block starts at 21130, leaving 21117 to 21129 unused after the search page.
inline constexpr int IDD_FAMILIAL_SUBSET = 522;          // CSelectSubsetDlg
inline constexpr int IDC_SUBSET_METHOD_GROUP = 21130;
inline constexpr int IDC_SUBSET_METHOD_LABEL = 21131;
inline constexpr int IDC_SUBSET_METHOD = 21132;
inline constexpr int IDC_SUBSET_PARAMETER_LABEL = 21133;
inline constexpr int IDC_SUBSET_PARAMETER = 21134;
inline constexpr int IDC_SUBSET_INFO_GROUP = 21135;
inline constexpr int IDC_SUBSET_INFO = 21136;
inline constexpr int IDC_SUBSET_APPLY = 21137;
inline constexpr int IDC_SUBSET_CANCEL = 21138;

// Both return const references to templates that familial_search_templates.cpp builds once, as
// statics, on the first call.
const ui::DialogTemplate& FamilialSearchTemplate();
const ui::DialogTemplate& FamilialSubsetTemplate();

}  // namespace res
