/*
 * Builds the sample picker's template once, on the first call, as a function-local static, and
 * returns a reference to it. The list spans y 7 to 159, above Import and Cancel at 167.
 */
#include "resources/import_templates.h"

const ui::DialogTemplate& GenemapperImportTemplate() {
    using ui::ControlKind;
    static const ui::DialogTemplate t{
        IDD_GENEMAPPER_IMPORT,
        "Import samples",
        {0, 0, 116, 188},
        {
            {ControlKind::ListView, IDC_GENEMAPPER_SAMPLES, "", {7, 7, 102, 152},
             ui::style::kShowSelAlways | ui::style::kVScroll},
            {ControlKind::Button, IDC_GENEMAPPER_IMPORT, "Import", {7, 167, 50, 14}, ui::style::kDefault},
            {ControlKind::Button, IDC_GENEMAPPER_CANCEL, "Cancel", {59, 167, 50, 14}},
        },
    };
    return t;
}
