#pragma once
// One walk over every stored typing of the project, whatever its storage: the DNA and simulated
// DNA lists of a person, or the packed entries of a packed person. The visitor sees the system
// position and every allele position of the typing (allele 1, allele 2 and the allele vector of an
// observation; the allele values of a packed entry) and may change them, or drop the typing.

#include <functional>
#include <vector>

#include "core/project/item_list.h"

class ProjectData;
struct PersonRecord;
struct DnaObservation;

struct TypingRef {
    PersonRecord* person = nullptr;
    DnaObservation* observation = nullptr;  // null for a packed entry
    int* system = nullptr;
    std::vector<int*> alleles;  // every allele position; [0] is allele 1, [1] allele 2 when present

    int Allele1() const { return alleles.empty() ? 0 : *alleles[0]; }
    int Allele2() const { return alleles.size() < 2 ? Allele1() : *alleles[1]; }
};

// Returns false to drop the typing.
using TypingVisitor = std::function<bool(TypingRef&)>;

// Visits the typings of every person of the project (ProjectData::ForEachPerson order), then those
// of the persons of `extra` that the project walk did not reach. Returns the number dropped.
int WalkTypings(ProjectData& project, ItemList<PersonRecord>* extra, const TypingVisitor& visit);

// As WalkTypings without `extra`, leaving out the packed entries (the DNA lists of packed persons are
// still visited): for a caller that handles the packed entries of a large familial-search database
// itself, without a visit per entry.
int WalkListTypings(ProjectData& project, const TypingVisitor& visit);

// Visits the typings of one person (not of its known contributors).
int WalkPersonTypings(PersonRecord& person, const TypingVisitor& visit);
