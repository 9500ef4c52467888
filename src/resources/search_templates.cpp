#include "resources/search_templates.h"

namespace res {

using ui::ControlKind;

const ui::DialogTemplate& ScanResultTemplate() {
    static const ui::DialogTemplate t{
        IDD_SCAN_RESULT,
        "Blind search",
        {0, 0, 440, 236},
        {
            {ControlKind::Static, IDC_SCAN_LABEL, "", {7, 7, 340, 10}},
            {ControlKind::ListView, IDC_SCAN_MATCHES, "", {7, 20, 340, 190},
             ui::style::kVScroll | ui::style::kShowSelAlways},
            {ControlKind::Static, IDC_SCAN_COUNT, "", {7, 215, 340, 10}},
            {ControlKind::Button, IDC_SCAN_NEW_SEARCH, "New search", {355, 20, 78, 14}},
            {ControlKind::Button, IDC_SCAN_VIEW, "View match", {355, 38, 78, 14}},
            {ControlKind::Button, IDC_SCAN_MERGE, "Merge samples", {355, 56, 78, 14}},
            {ControlKind::Button, IDC_SCAN_REMOVE, "Remove", {355, 74, 78, 14}},
            {ControlKind::Button, IDC_SCAN_REMOVE_ALL, "Remove all", {355, 92, 78, 14}},
            {ControlKind::Button, IDC_SCAN_SORT, "Sort", {355, 110, 78, 14}},
            {ControlKind::Button, IDC_SCAN_EXPORT, "Export list", {355, 128, 78, 14}},
            {ControlKind::Button, IDC_SCAN_SUMMARY, "Create summary", {355, 146, 78, 14}},
            {ControlKind::Button, IDC_SCAN_REPORT, "Report match", {355, 164, 78, 14}},
            {ControlKind::Button, IDC_SCAN_CLOSE, "&Close", {355, 215, 78, 14}, ui::style::kDefault},
        },
    };
    return t;
}

const ui::DialogTemplate& ScanNewSearchTemplate() {
    static const ui::DialogTemplate t{
        IDD_SCAN_NEW_SEARCH,
        "New search",
        {0, 0, 300, 190},
        {
            {ControlKind::GroupBox, IDC_NEW_SEARCH_GROUP, "Search options", {7, 7, 286, 156}},
            {ControlKind::ListView, IDC_NEW_SEARCH_RELATIONS, "", {14, 20, 140, 96}, ui::style::kShowSelAlways},
            {ControlKind::Static, IDC_NEW_SEARCH_THRESHOLD_LABEL, "Match threshold", {14, 124, 70, 9}},
            {ControlKind::Edit, IDC_NEW_SEARCH_THRESHOLD, "", {88, 122, 66, 12}},
            {ControlKind::Static, IDC_NEW_SEARCH_THETA_LABEL, "Theta (Fst) parameter", {14, 142, 72, 9}},
            {ControlKind::Edit, IDC_NEW_SEARCH_THETA, "", {88, 140, 66, 12}},
            {ControlKind::GroupBox, IDC_NEW_SEARCH_DIRECT_GROUP, "Direct-match only", {162, 20, 124, 62}},
            {ControlKind::Static, IDC_NEW_SEARCH_ERROR_LABEL, "Typing error", {168, 33, 52, 9}},
            {ControlKind::Edit, IDC_NEW_SEARCH_ERROR, "", {224, 31, 56, 12}},
            {ControlKind::Static, IDC_NEW_SEARCH_DROPOUT_LABEL, "Dropout prob.", {168, 49, 52, 9}},
            {ControlKind::Edit, IDC_NEW_SEARCH_DROPOUT, "", {224, 47, 56, 12}},
            {ControlKind::Static, IDC_NEW_SEARCH_DROPIN_LABEL, "Dropin param.", {168, 65, 52, 9}},
            {ControlKind::Edit, IDC_NEW_SEARCH_DROPIN, "", {224, 63, 56, 12}},
            {ControlKind::GroupBox, IDC_NEW_SEARCH_VERSUS_GROUP, "Scale versus", {162, 88, 124, 68}},
            {ControlKind::RadioButton, IDC_NEW_SEARCH_UNRELATED, "Unrelated", {168, 100, 100, 10}, ui::style::kGroup},
            {ControlKind::RadioButton, IDC_NEW_SEARCH_2ND_COUSINS, "2nd cousins", {168, 113, 100, 10}},
            {ControlKind::RadioButton, IDC_NEW_SEARCH_COUSINS, "Cousins", {168, 126, 100, 10}},
            {ControlKind::RadioButton, IDC_NEW_SEARCH_SIBLINGS, "Siblings", {168, 139, 100, 10}},
            {ControlKind::Button, IDC_NEW_SEARCH_SEARCH, "Search", {186, 169, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_NEW_SEARCH_CANCEL, "Cancel", {243, 169, 50, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& SortMatchesTemplate() {
    static const ui::DialogTemplate t{
        IDD_SORT_MATCHES,
        "Sort",
        {0, 0, 170, 86},
        {
            {ControlKind::GroupBox, IDC_SORT_GROUP, "Sort options", {7, 7, 156, 52}},
            {ControlKind::ComboBox, IDC_SORT_PRIMARY, "", {14, 20, 142, 80}},
            {ControlKind::ComboBox, IDC_SORT_SECONDARY, "", {14, 38, 142, 80}},
            {ControlKind::Button, IDC_SORT_SORT, "Sort!", {56, 65, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_SORT_CANCEL, "Cancel", {113, 65, 50, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& MergeSamplesTemplate() {
    static const ui::DialogTemplate t{
        IDD_MERGE_SAMPLES,
        "Merge samples",
        {0, 0, 260, 160},
        {
            {ControlKind::GroupBox, IDC_MERGE_INFO_GROUP, "Information", {7, 7, 246, 70}},
            {ControlKind::Static, IDC_MERGE_INFO, "", {14, 19, 232, 52}},
            {ControlKind::GroupBox, IDC_MERGE_OPTIONS_GROUP, "Options", {7, 82, 246, 50}},
            {ControlKind::Static, IDC_MERGE_PROFILE_LABEL, "Use profile from", {14, 96, 64, 9}},
            {ControlKind::ComboBox, IDC_MERGE_PROFILE, "", {82, 94, 164, 60}},
            {ControlKind::Static, IDC_MERGE_NAME_LABEL, "New name", {14, 114, 64, 9}},
            {ControlKind::Edit, IDC_MERGE_NAME, "", {82, 112, 164, 12}},
            {ControlKind::Button, IDC_MERGE_MERGE, "Merge", {146, 139, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_MERGE_CANCEL, "Cancel", {203, 139, 50, 14}},
        },
    };
    return t;
}

}  // namespace res
