#pragma once
// Reading a CODIS XML export into the DVI reference families: every specimen becomes (or finds)
// a family named after it, with the specimen as a member, its typings, and from its category a
// "Missing person" pedigree relating it to the missing person.

#include <string>
#include <vector>

class ImportQuestions;
class ProjectData;
struct ImportOptions;
struct ReferenceFamily;

// Result: 1 after the import, -1 when the file cannot be opened, -2 when the project has no
// frequency database (no message in either case; nothing changes), kCodisRefused (codis_profiles.h)
// for a file that is no CODIS export or is broken (told; nothing changes).
int ReadCodisReferenceFamilies(const std::string& path, ImportQuestions& questions, ProjectData& project);

// The pedigree a CODIS relationship text stands for, in terms of the specimen, the persons it
// adds to the family ("Father" male, "Mother" female) and the missing person.
struct CodisRelation {
    bool known = false;                  // false: the text names no relationship we know
    std::vector<std::string> new_persons;  // appended to the family, in this order
    std::vector<int> new_person_sexes;
    // Relations: person codes: 0 the specimen, k >= 1 the k-th new person, -1 the missing person.
    std::vector<std::pair<int, int>> relations;  // (parent, child)
};
CodisRelation CodisRelationFor(const std::string& relationship);

// Appends a "Missing person" pedigree to the family and fills it from the relationship text
// (compared ignoring letter case). specimen_position is the 1-based position of the specimen in
// the family. Returns 1, or 0 with the note "No relation added, <text>" when the text is unknown
// (the pedigree then stays without relations).
int AddCodisRelationPedigree(const std::string& relationship, ReferenceFamily& family, ImportQuestions& questions,
                             int specimen_position = 1);
