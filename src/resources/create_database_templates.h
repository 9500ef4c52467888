#pragma once
// Dialog templates of database creation from typed samples, with their control ids: the window
// itself and the progress window of its import.

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_CREATE_DATABASE = 416;         // CCreateDatabaseDlg
inline constexpr int IDC_CDB_SAMPLE_GROUP = 4191;       // "Samples"
inline constexpr int IDC_CDB_SAMPLES = 4192;            // "Sample id"
inline constexpr int IDC_CDB_IMPORT = 4193;
inline constexpr int IDC_CDB_EDIT_SAMPLE = 4194;
inline constexpr int IDC_CDB_REMOVE_SAMPLE = 4195;
inline constexpr int IDC_CDB_REMOVE_ALL = 4196;
inline constexpr int IDC_CDB_MARKER_GROUP = 4197;       // "Markers"
inline constexpr int IDC_CDB_MARKERS = 4198;            // "Marker", "Alleles", "Observations"
inline constexpr int IDC_CDB_EDIT_MARKER = 4199;
inline constexpr int IDC_CDB_REMOVE_MARKER = 4200;
inline constexpr int IDC_CDB_ACTION_GROUP = 4201;       // "Actions"
inline constexpr int IDC_CDB_CREATE = 4202;
inline constexpr int IDC_CDB_CHECK = 4203;              // "Check" over "data"
inline constexpr int IDC_CDB_STATISTICS = 4204;

inline constexpr int IDD_IMPORT_PROGRESS = 417;         // CImportProgressDlg
inline constexpr int IDC_IMP_STATUS = 4211;
inline constexpr int IDC_IMP_BAR = 4212;
inline constexpr int IDC_IMP_CANCEL = 4213;

const ui::DialogTemplate& CreateDatabaseTemplate();
const ui::DialogTemplate& ImportProgressTemplate();

}  // namespace res
