#pragma once
// Dialog templates of the project core: the new-allele question.

#include "ui/templates.h"

// Control ids of "New allele found".
enum NewAlleleDlgIds : int {
    IDD_NEW_ALLELE = 349,
    IDC_NEW_ALLELE_PROPOSAL = 1154,   // drop-down list of proposals
    IDC_NEW_ALLELE_ADD = 1155,
    IDC_NEW_ALLELE_CANCEL = 1156,
    IDC_NEW_ALLELE_ADD_GROUP = 1157,
    IDC_NEW_ALLELE_FREQUENCY = 1158,  // edit: the frequency
    IDC_NEW_ALLELE_FREQUENCY_LABEL = 1159,
    IDC_NEW_ALLELE_SYSTEM = 1178,
    IDC_NEW_ALLELE_NAME = 1179,
    IDC_NEW_ALLELE_INFO_GROUP = 1180,
    IDC_NEW_ALLELE_SAMPLE = 1483,
};

// "New allele found": 220 x 150 dialog units.
const ui::DialogTemplate& NewAlleleTemplate();
