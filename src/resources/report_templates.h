#pragma once
// Dialog templates of the report option dialogs ("Export results" 351, "Create report" 350) and
// of the R script export ("Export to R-Genarium" 392), with their control ids.

#include "ui/templates.h"

namespace res {

inline constexpr int IDD_REPORT = 351;             // CReportDlg
inline constexpr int IDC_REPORT_CONTENTS = 1167;   // "Select contents...", "Simple", ...
inline constexpr int IDC_REPORT_TYPE = 1168;       // "Select report...", "Only LR", ...
inline constexpr int IDC_REPORT_SAVE = 1169;
inline constexpr int IDC_REPORT_FORMAT = 1170;     // "Select format...", "Rtf file", ...
inline constexpr int IDC_REPORT_GROUP = 1186;
inline constexpr int IDC_REPORT_TYPE_LABEL = 1298;
inline constexpr int IDC_REPORT_SCOPE_LABEL = 1299;
inline constexpr int IDC_REPORT_FORMAT_LABEL = 1300;
inline constexpr int IDC_REPORT_OPEN = 1316;       // "Open report"
inline constexpr int IDC_REPORT_CANCEL = 1166;     // Cancel of both report dialogs

inline constexpr int IDD_DVI_REPORT = 350;         // CDVIReportDlg
inline constexpr int IDC_DVI_REPORT_SCOPE = 1164;
inline constexpr int IDC_DVI_REPORT_SAVE = 1165;
inline constexpr int IDC_DVI_REPORT_OPEN = 1348;   // "Open report"

inline constexpr int IDD_R_EXPORT = 392;           // CRExportDlg
inline constexpr int IDC_R_PERSONS = 1503;
inline constexpr int IDC_R_PEDIGREES = 1504;
inline constexpr int IDC_R_PLOT = 1505;
inline constexpr int IDC_R_DATABASE = 1506;
inline constexpr int IDC_R_CASE_DNA = 1507;
inline constexpr int IDC_R_EXPORT = 1508;
inline constexpr int IDC_R_CLOSE = 1509;
inline constexpr int IDC_R_GROUP = 1510;
inline constexpr int IDC_R_RESULTS = 1511;

const ui::DialogTemplate& ReportTemplate();
const ui::DialogTemplate& DviReportTemplate();
const ui::DialogTemplate& RExportTemplate();

}  // namespace res
