#pragma once
// Dialog templates of the data imports: the Genemapper sample picker.

#include "ui/templates.h"

// Control ids of the sample picker.
enum GenemapperImportIds : int {
    IDD_GENEMAPPER_IMPORT = 381,
    IDC_GENEMAPPER_SAMPLES = 1016,  // list view of sample names, several rows selectable
    IDC_GENEMAPPER_IMPORT = 1356,
    IDC_GENEMAPPER_CANCEL = 1357,
};

// "Import samples": 116 x 188 dialog units.
const ui::DialogTemplate& GenemapperImportTemplate();
