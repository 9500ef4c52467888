#pragma once
// The links a DVI reference pedigree gathers from its family's templates, extra persons included.
//
// Extra persons are named alike in every pedigree of a family ("Extra Female 1", "Extra Male 2"),
// and a template's extra person is the reference pedigree's extra person of that name: the
// reference pedigree holds extra persons of its own, as many as its templates' links name, so that
// every link it holds names someone and the project file reads it back. Positions: 1..n the
// members, then the pedigree's extra females, then its extra males; -1 the missing person.

#include "core/project/item_list.h"
#include "core/project/pedigree_record.h"

// Position `position` of pedigree `from` as the reference pedigree (pedigree 1) numbers that
// person; 0 when the reference lacks that extra person. A position that names no one is given
// back as it is.
int ReferencePosition(const ItemList<PedigreeRecord>& pedigrees, int members, const PedigreeRecord& from,
                      int position);

// Whether position `a` of pedigree `pa` and position `b` of pedigree `pb` name the same person of
// the family (the same member, the missing person, or extra persons of one name).
bool SameFamilyPerson(int members, const PedigreeRecord& pa, int a, const PedigreeRecord& pb, int b);

// Whether some template pedigree (position 2 on), other than the one at `skip`, holds the link
// between parent and child (the reference pedigree's positions) in either direction.
bool TemplateHoldsLink(const ItemList<PedigreeRecord>& pedigrees, int members, int parent, int child, int skip = 0);

// Appends the link {parent, child, direct} of template `from` (its own positions) to the reference
// pedigree unless it holds that link already; the reference first gains the extra persons the link
// names (a new extra female moves its extra males' positions up by one).
void AddTemplateLinkToReference(ItemList<PedigreeRecord>& pedigrees, int members, const PedigreeRecord& from,
                                int parent, int child, int direct);

// Adds to the reference pedigree every template link it lacks. Never removes a relation.
void CompleteReferenceLinks(ItemList<PedigreeRecord>& pedigrees, int members);

// Gathers the reference pedigree anew from the templates, as every change of a template leaves it:
// the links some template holds (by person, in either direction) stay where they stand, those no
// template holds any more go, and the templates' links it lacks follow in the templates' order.
void GatherReferenceLinks(ItemList<PedigreeRecord>& pedigrees, int members);

// Before a member is appended to a family of `members` members: the new member takes number
// members + 1, which the pedigrees used for their first extra person, so every extra person's
// number moves up by one (members and the missing person keep theirs).
void MakeRoomForMember(ItemList<PedigreeRecord>& pedigrees, int members);
