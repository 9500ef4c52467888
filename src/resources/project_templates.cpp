#include "resources/project_templates.h"

const ui::DialogTemplate& NewAlleleTemplate() {
    using ui::ControlKind;
    static const ui::DialogTemplate t{
        IDD_NEW_ALLELE,
        "New allele found",
        {0, 0, 220, 150},
        {
            {ControlKind::GroupBox, IDC_NEW_ALLELE_INFO_GROUP, "Allele info", {7, 7, 206, 50}},
            {ControlKind::Static, IDC_NEW_ALLELE_NAME, "Name: ", {14, 18, 190, 9}},
            {ControlKind::Static, IDC_NEW_ALLELE_SYSTEM, "System: ", {14, 29, 190, 9}},
            {ControlKind::Static, IDC_NEW_ALLELE_SAMPLE, "Sample id: ", {14, 40, 190, 9}},
            {ControlKind::GroupBox, IDC_NEW_ALLELE_ADD_GROUP, "Add allele", {7, 62, 206, 58}},
            {ControlKind::ComboBox, IDC_NEW_ALLELE_PROPOSAL, "", {14, 74, 120, 60}},
            {ControlKind::Static, IDC_NEW_ALLELE_FREQUENCY_LABEL, "Frequency", {14, 96, 50, 9}},
            {ControlKind::Edit, IDC_NEW_ALLELE_FREQUENCY, "", {70, 94, 64, 13}, ui::style::kBorder},
            {ControlKind::Button, IDC_NEW_ALLELE_ADD, "&Add", {106, 128, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_NEW_ALLELE_CANCEL, "Cancel", {163, 128, 50, 14}},
        },
    };
    return t;
}
