#pragma once
// Reading DNA profiles from a CODIS XML export into a person list of the project: one person
// per specimen, one typing per locus that names an allele system of the active database.

#include <string>

class ImportQuestions;
class ProjectData;
struct ImportOptions;

// Above this product of persons read and persons held, duplicates are looked for only when the
// user asks for it.
inline constexpr long long kCodisDuplicateCheckLimit = 100000;

// Result of a file that is no CODIS export or is broken (a specimen without loci, a locus never
// closed): the user is told where and nothing changes.
inline constexpr int kCodisRefused = -3;

// Result: 1 after the import, -1 when the file cannot be opened, -2 when the project has no
// frequency database (no message in either case; nothing changes), kCodisRefused (told).
int ReadCodisProfiles(ProjectData& project, const std::string& path, ImportQuestions& questions, int kind);
