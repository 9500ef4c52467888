#pragma once
// The keyword family file: one DVI reference family per file, named after the file. Line 1 is the
// header ("Sample id", then two cells per allele system, "D3S1358 1", "D3S1358 2"); every later
// line is either a relation keyword such as "[Mother]" (a line starting with '[' and ending with
// ']') that places the sample on the next line relative to the missing person, or a DNA line:
// the sample id and two allele cells per system. A pair "X"/"Y" in a column that names no
// allele system gives the sex. A DNA line without a sample id and without a keyword before it is left
// out and listed after the import (an empty line says nothing and is passed over).

#include <string>

class ImportQuestions;
class ProjectData;
struct ImportOptions;

// Reads the file into a new family appended to the project's reference families. True when the
// file was read to its end; false when it cannot be read, it or its header is empty (listed as not
// imported), the project has no frequency database, or a DNA line's gender cells hold no "X" (that
// stop is told with the file, line and cells). After false the project is unchanged. A keyword without a DNA line after it is
// taken back and told. New alleles are put to the user (`questions`).
bool ReadReferenceFamilyKeywordFile(ProjectData& project, const std::string& path, ImportQuestions& questions);

// The family name a keyword file gives: the file name without its folder and its last four
// characters (the extension).
std::string KeywordFamilyName(const std::string& path);
