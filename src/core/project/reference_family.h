#pragma once
// ReferenceFamily: one DVI reference family: its members and its pedigrees, of which the first is
// the "Reference pedigree" and the template pedigrees follow.
//
// Relations of the family's pedigrees name members by 1-based position, the extra persons after
// them, and the missing person as -1. Project files name members by name, found ignoring letter
// case, so member names must stay unique ignoring case or links land on the wrong member after a
// save and load.

#include <string>

#include "core/project/item_list.h"
#include "core/project/pedigree_record.h"
#include "core/project/person_record.h"

// The name of a family's first pedigree, which gathers the links of its templates.
inline constexpr char kReferencePedigreeName[] = "Reference pedigree";

// The missing person's position in a family pedigree.
inline constexpr int kFamilyMissingPerson = -1;

struct ReferenceFamily {
    explicit ReferenceFamily(std::string family_name);
    ReferenceFamily(const ReferenceFamily&) = delete;
    ReferenceFamily& operator=(const ReferenceFamily&) = delete;

    std::string GetName() const { return name; }

    std::string name;
    int state = 1;
    ItemList<PersonRecord> persons;
    ItemList<PedigreeRecord> pedigrees;
};

// The helpers below take the member and pedigree lists (those of a family, or the older DVI
// wizard's lists, which follow the same rules); the family forms forward to them.

// 1-based position of the member named `name` ignoring letter case and the blanks around a name
// (SameName: one rule for every person's name), skipping position `skip`; 0 when there is none.
int FindMemberIgnoringCase(const ItemList<PersonRecord>& members, const std::string& name, int skip = 0);
int FindMemberIgnoringCase(const ReferenceFamily& family, const std::string& name, int skip = 0);

// Whether the reference pedigree (pedigree 1) holds the link between parent and child, in either
// direction: the reference pedigree gathers links, not hypotheses.
bool ReferenceHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int parent, int child);
bool ReferenceHoldsRelation(const ReferenceFamily& family, int parent, int child);

// Whether some template pedigree (position 2 on), other than the one at `skip`, holds the link
// between parent and child in either direction.
bool TemplateHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int parent, int child, int skip = 0);

// Appends {parent, child, direct} to the reference pedigree unless it holds that link already.
void AddRelationToReference(ItemList<PedigreeRecord>& pedigrees, int parent, int child, int direct);
void AddRelationToReference(ReferenceFamily& family, int parent, int child, int direct);

// A family without any pedigree (a project file may hold one) first gets its reference pedigree, as
// a family made in the windows has it, so that the pedigree appended next is a template.
void GiveReferencePedigree(ItemList<PedigreeRecord>& pedigrees);

// Adds to the reference pedigree every template relation it lacks, as the template editor gathers
// them there. Never removes a relation.
void CompleteReferencePedigree(ItemList<PedigreeRecord>& pedigrees);
void CompleteReferencePedigree(ReferenceFamily& family);

// How a position of a family pedigree reads: "Missing person" ("Virtual person" in the reference
// pedigree), "Extra Female k", "Extra Male k", or the member's name.
std::string FamilyPositionName(const ItemList<PersonRecord>& persons, const PedigreeRecord& pedigree, int position,
                               bool reference);
