#pragma once
// The "DNA data" column of the DVI person lists: "D3S1358: 15, 16; vWA: 17, 17; " per typing.

#include <string>

#include "core/project/person_record.h"

class ProjectData;

enum class MissingAlleleText {
    Zero,  // the unidentified persons' lists: allele position 0 reads "0"; the person's database, else database 1
    NotAvailable,  // the reference lists: allele position -1 reads "N/A"; database 0 means the active database
};

// "None" without typings. A system or allele position outside its list reads "-" (never a
// lookup past the list).
std::string DnaSummary(const ProjectData& project, const PersonRecord& person, MissingAlleleText style);
