#pragma once
// Export of the case persons' DNA as the program's own DNA table (the format the DNA import reads
// back): a header of sample id, amelogenin pair and two columns per observed allele system, then
// one row per case person. Fields are separated by TAB and every field is followed by one.

#include <string>

class ProjectData;

// Writes the table to path. A file that cannot be opened or written is reported with "Could not
// open output file" (application title) and nothing is left at the path; returns 0 when written,
// -1 otherwise. An allele position that names no allele is written "-", which the import reads
// as no allele.
int ExportCaseProfiles(const std::string& path, const ProjectData& project);

// The text ExportCaseProfiles writes.
std::string ComposeCaseProfiles(const ProjectData& project);
