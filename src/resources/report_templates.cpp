#include "resources/report_templates.h"

namespace res {

using ui::ControlKind;

const ui::DialogTemplate& ReportTemplate() {
    // Save is the default button, so that Enter saves rather than ending with the plain OK code,
    // which the opener would read as "LR file only".
    static const ui::DialogTemplate t{
        IDD_REPORT,
        "Export results",
        {0, 0, 186, 118},
        {
            {ControlKind::GroupBox, IDC_REPORT_GROUP, "Report options", {7, 7, 172, 82}},
            {ControlKind::Static, IDC_REPORT_TYPE_LABEL, "Type", {14, 21, 50, 9}},
            {ControlKind::ComboBox, IDC_REPORT_TYPE, "", {70, 19, 102, 80}},
            {ControlKind::Static, IDC_REPORT_SCOPE_LABEL, "Scope", {14, 39, 50, 9}},
            {ControlKind::ComboBox, IDC_REPORT_CONTENTS, "", {70, 37, 102, 80}},
            {ControlKind::Static, IDC_REPORT_FORMAT_LABEL, "File format", {14, 57, 50, 9}},
            {ControlKind::ComboBox, IDC_REPORT_FORMAT, "", {70, 55, 102, 80}},
            {ControlKind::CheckBox, IDC_REPORT_OPEN, "Open report", {14, 73, 80, 10}},
            {ControlKind::Button, IDC_REPORT_SAVE, "Save", {72, 97, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_REPORT_CANCEL, "Cancel", {129, 97, 50, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& DviReportTemplate() {
    static const ui::DialogTemplate t{
        IDD_DVI_REPORT,
        "Create report",
        {0, 0, 160, 66},
        {
            {ControlKind::ComboBox, IDC_DVI_REPORT_SCOPE, "", {7, 7, 146, 60}},
            {ControlKind::CheckBox, IDC_DVI_REPORT_OPEN, "Open report", {7, 25, 80, 10}},
            {ControlKind::Button, IDC_DVI_REPORT_SAVE, "Save", {46, 45, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_REPORT_CANCEL, "Cancel", {103, 45, 50, 14}},
        },
    };
    return t;
}

const ui::DialogTemplate& RExportTemplate() {
    static const ui::DialogTemplate t{
        IDD_R_EXPORT,
        "Export to R-Genarium",
        {0, 0, 150, 128},
        {
            {ControlKind::GroupBox, IDC_R_GROUP, "Options", {7, 7, 136, 92}},
            {ControlKind::CheckBox, IDC_R_PERSONS, "Include persons", {14, 19, 120, 10}},
            {ControlKind::CheckBox, IDC_R_PEDIGREES, "Include pedigrees", {14, 32, 120, 10}},
            {ControlKind::CheckBox, IDC_R_PLOT, "Plot pedigrees", {14, 45, 120, 10}},
            {ControlKind::CheckBox, IDC_R_DATABASE, "Include database", {14, 58, 120, 10}},
            {ControlKind::CheckBox, IDC_R_CASE_DNA, "Include case DNA data", {14, 71, 120, 10}},
            {ControlKind::CheckBox, IDC_R_RESULTS, "Compute results", {14, 84, 120, 10}},
            {ControlKind::Button, IDC_R_EXPORT, "Export", {36, 107, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_R_CLOSE, "Close", {93, 107, 50, 14}},
        },
    };
    return t;
}

}  // namespace res
