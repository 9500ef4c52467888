#pragma once
// The reference-family tables: tab-separated, any number of families per file. Line 1 is the
// header; each later line is one sample, until the end of the file or the first empty line.
// "Data only": family id, sample id, then the allele-system columns. "Multiple": family id, a
// relation keyword such as "[Mother]" (placing the sample relative to the family's missing person
// in its "Missing person" template pedigree), sample id, then the columns. The columns are either
// paired ("D3S1358 1", "D3S1358 2", one allele per cell) or single ("D3S1358", cells "15,17");
// a column that names no allele system but holds "X" and "Y" in the first row gives the sex.
// A row without a sample id (blanks only, as members lose the blanks around their names) and the
// lines after the empty line are left out and listed after the import with their lines.

#include <string>

class ImportQuestions;
class ProjectData;
struct ImportOptions;

// True when the table was read to its end. False when the project has no frequency database or
// allele systems (told), when the file is empty or its header names no column (listed as not
// imported), when the file cannot be read (not told), or when a new sample's gender cells hold no
// "X" (told with the file, line and cells). After false the project is unchanged: the import is
// committed whole or not at all.
bool ReadReferenceFamilyTable(ProjectData& project, const std::string& path, ImportQuestions& questions);
bool ReadReferenceFamilyRelationTable(ProjectData& project, const std::string& path, ImportQuestions& questions);
