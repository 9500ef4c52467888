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

// 1-based position of the member named `name` ignoring letter case, skipping position `skip`;
// 0 when there is none.
int FindMemberIgnoringCase(const ItemList<PersonRecord>& members, const std::string& name, int skip = 0);
int FindMemberIgnoringCase(const ReferenceFamily& family, const std::string& name, int skip = 0);

// A member name that no member holds, ignoring letter case: `wanted` itself when free, else
// "wanted 2", "wanted 3", ...
std::string FreeMemberName(const ItemList<PersonRecord>& members, const std::string& wanted);
std::string FreeMemberName(const ReferenceFamily& family, const std::string& wanted);

// Whether the reference pedigree (pedigree 1) holds the link between parent and child, in either
// direction: the reference pedigree gathers links, not hypotheses. Positions are the reference's.
bool ReferenceHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int parent, int child);
bool ReferenceHoldsRelation(const ReferenceFamily& family, int parent, int child);

// Extra persons are named alike in every pedigree of a family ("Extra Female 1", "Extra Male 2"),
// and a template's extra person is the reference pedigree's extra person of that name: the
// reference pedigree holds its own extra persons, as many as its templates' links name. Position
// `position` of pedigree `from` (members first, then its extra females, then its extra males; -1
// the missing person) as the reference pedigree numbers that person; 0 when the reference lacks
// the extra person. A position that names no one is given back as it is.
int ReferencePosition(const ItemList<PedigreeRecord>& pedigrees, int members, const PedigreeRecord& from,
                      int position);

// Before a member is appended to a family of `members` members: the new member takes number
// members + 1, which the pedigrees used for their first extra person, so every extra person's
// number moves up by one (members and the missing person keep theirs).
void MakeRoomForMember(ItemList<PedigreeRecord>& pedigrees, int members);

// Whether position `a` of pedigree `pa` and position `b` of pedigree `pb` name the same person of
// the family (the same member, the missing person, or extra persons of one name).
bool SameFamilyPerson(int members, const PedigreeRecord& pa, int a, const PedigreeRecord& pb, int b);

// Whether some template pedigree (position 2 on), other than the one at `skip`, holds the link
// between parent and child (the reference pedigree's positions) in either direction.
bool TemplateHoldsRelation(const ItemList<PedigreeRecord>& pedigrees, int members, int parent, int child,
                           int skip = 0);

// Appends the link {parent, child, direct} of template `from` (its own positions) to the reference
// pedigree unless it holds that link already; the reference first gains the extra persons the link
// names (a new extra female moves its extra males' positions up by one).
void AddRelationToReference(ItemList<PedigreeRecord>& pedigrees, int members, const PedigreeRecord& from, int parent,
                            int child, int direct);
void AddRelationToReference(ReferenceFamily& family, const PedigreeRecord& from, int parent, int child, int direct);

// Adds to the reference pedigree every template relation it lacks, so that an LR never counts a
// link of a template that the reference does not hold. Never removes a relation.
void CompleteReferencePedigree(ItemList<PedigreeRecord>& pedigrees, int members);
void CompleteReferencePedigree(ReferenceFamily& family);
