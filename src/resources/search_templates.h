#pragma once
// Dialog templates of blind search: the results window "Blind search" (365), the options
// dialog "New search" (366), the match sorting dialog "Sort" (371) and "Merge samples" (384),
// with their control ids.

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_SCAN_RESULT = 365;          // CScanResultDlg
inline constexpr int IDC_SCAN_LABEL = 5801;
inline constexpr int IDC_SCAN_MATCHES = 5802;        // the match list
inline constexpr int IDC_SCAN_NEW_SEARCH = 5803;
inline constexpr int IDC_SCAN_VIEW = 5804;
inline constexpr int IDC_SCAN_MERGE = 5805;
inline constexpr int IDC_SCAN_REMOVE = 5806;
inline constexpr int IDC_SCAN_REMOVE_ALL = 5807;
inline constexpr int IDC_SCAN_SORT = 5808;
inline constexpr int IDC_SCAN_EXPORT = 5809;
inline constexpr int IDC_SCAN_SUMMARY = 5810;
inline constexpr int IDC_SCAN_REPORT = 5811;
inline constexpr int IDC_SCAN_CLOSE = 5812;
inline constexpr int IDC_SCAN_COUNT = 5813;          // how many matches the list holds and shows

inline constexpr int IDD_SCAN_NEW_SEARCH = 366;      // CScanNewSearchDlg
inline constexpr int IDC_NEW_SEARCH_GROUP = 5820;
inline constexpr int IDC_NEW_SEARCH_RELATIONS = 5821;   // kRelationsColumn
inline constexpr int IDC_NEW_SEARCH_THRESHOLD_LABEL = 5822;
inline constexpr int IDC_NEW_SEARCH_THRESHOLD = 5823;
inline constexpr int IDC_NEW_SEARCH_THETA_LABEL = 5824;
inline constexpr int IDC_NEW_SEARCH_THETA = 5825;
inline constexpr int IDC_NEW_SEARCH_DIRECT_GROUP = 5826;
inline constexpr int IDC_NEW_SEARCH_ERROR_LABEL = 5827;
inline constexpr int IDC_NEW_SEARCH_ERROR = 5828;
inline constexpr int IDC_NEW_SEARCH_DROPOUT_LABEL = 5829;
inline constexpr int IDC_NEW_SEARCH_DROPOUT = 5830;
inline constexpr int IDC_NEW_SEARCH_DROPIN_LABEL = 5831;
inline constexpr int IDC_NEW_SEARCH_DROPIN = 5832;
inline constexpr int IDC_NEW_SEARCH_VERSUS_GROUP = 5833;
inline constexpr int IDC_NEW_SEARCH_UNRELATED = 5834;
inline constexpr int IDC_NEW_SEARCH_2ND_COUSINS = 5835;
inline constexpr int IDC_NEW_SEARCH_COUSINS = 5836;
inline constexpr int IDC_NEW_SEARCH_SIBLINGS = 5837;
inline constexpr int IDC_NEW_SEARCH_SEARCH = 5838;
inline constexpr int IDC_NEW_SEARCH_CANCEL = 5839;
// The caption of the relations list.
inline constexpr char kRelationsColumn[] = "Relations";

inline constexpr int IDD_SORT_MATCHES = 371;         // CSortMatchesDlg
inline constexpr int IDC_SORT_GROUP = 5850;
inline constexpr int IDC_SORT_PRIMARY = 5851;
inline constexpr int IDC_SORT_SECONDARY = 5852;
inline constexpr int IDC_SORT_SORT = 5853;
inline constexpr int IDC_SORT_CANCEL = 5854;

inline constexpr int IDD_MERGE_SAMPLES = 384;        // CMergeSamplesDlg
inline constexpr int IDC_MERGE_INFO_GROUP = 5860;
inline constexpr int IDC_MERGE_INFO = 5861;
inline constexpr int IDC_MERGE_OPTIONS_GROUP = 5862;
inline constexpr int IDC_MERGE_PROFILE_LABEL = 5863;
inline constexpr int IDC_MERGE_PROFILE = 5864;
inline constexpr int IDC_MERGE_NAME_LABEL = 5865;
inline constexpr int IDC_MERGE_NAME = 5866;
inline constexpr int IDC_MERGE_MERGE = 5867;
inline constexpr int IDC_MERGE_CANCEL = 5868;

const ui::DialogTemplate& ScanResultTemplate();
const ui::DialogTemplate& ScanNewSearchTemplate();
const ui::DialogTemplate& SortMatchesTemplate();
const ui::DialogTemplate& MergeSamplesTemplate();

}  // namespace res
