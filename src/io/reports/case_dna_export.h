#pragma once
// Export of the case persons' DNA as the program's own DNA table (the format the DNA import reads
// back): a header of sample id, amelogenin pair and two columns per observed allele system, then
// one row per case person. Fields are separated by TAB and every field is followed by one.
//
// The table is written for the import to read back, so names are written as they are held, never
// escaped; a name the import could not read back as it is (a tab or line break, which would split
// its row, another control character, which makes the import refuse the file, bytes that are not
// UTF-8, which it would read as other characters, a person without a name, whose row it leaves out,
// an allele it would read as no allele) refuses the export before anything is written.

#include <string>

class ProjectData;

// Writes the table to path. A name the table cannot hold is reported (CaseProfilesRefusal, under
// the application title) and nothing is written; a file that cannot be opened or written is
// reported with "Could not open output file" (application title) and nothing is left at the path.
// Returns 0 when written, -1 otherwise. An allele position that names no allele is written "-",
// which the import reads as no allele.
int ExportCaseProfiles(const std::string& path, const ProjectData& project);

// The text ExportCaseProfiles writes.
std::string ComposeCaseProfiles(const ProjectData& project);

// The message that refuses the export, naming every name the import could not read back (the first
// ones, and how many more); empty when the table holds every name as it is.
std::string CaseProfilesRefusal(const ProjectData& project);
