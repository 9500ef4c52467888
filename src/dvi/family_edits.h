#pragma once
// Edits of the DVI wizard's person lists that keep the families' relations valid: the DNA
// summary both pages show, removing a family member (relations renumbered), and moving
// unidentified samples into a reference family.

#include <string>
#include <vector>

#include "core/project/item_list.h"

class ProjectData;
struct PedigreeRecord;
struct PersonRecord;
struct RelationRecord;

// "System: a1, a2; " per typing, in list order, names from the person's database (the active one
// for database 0); "None" without typings. An allele index 0 reads "0", -1 reads "N/A", and an
// index or system that names nothing reads "-" (nothing is looked up outside its list).
std::string DnaSummary(const PersonRecord& person, const ProjectData& project);

// Width of the "DNA data" column: `normal`, or 80 pixels per typing when some person has more
// than four typings (from the largest count).
int DnaColumnWidth(const ItemList<PersonRecord>& persons, int normal);

// Removes member p (1-based) of a family: every relation naming p goes from every pedigree, the
// reference pedigree included, and positions above p move down by one (-1, the missing person,
// and the direct flags stay); the reference pedigree is gathered anew from the templates. False when
// p names no member.
bool RemoveFamilyMember(ItemList<PersonRecord>& persons, ItemList<PedigreeRecord>& pedigrees, int p);

// The pedigree half of that removal, for person lists whose pedigrees live in several lists:
// relations naming p go, positions above p move down by one.
void DropMemberFromPedigrees(ItemList<PedigreeRecord>& pedigrees, int p);

// The same for one relation list.
void DropMemberFromRelations(ItemList<RelationRecord>& relations, int p);

// After reference family f (1-based) has left the list: the DVI match records that named it go and
// later families' records follow their families.
void ForgetReferenceFamily(ItemList<PedigreeRecord>& matches, int f);

// After template pedigree p of family f has left it: the DVI match records that tested it go and
// those of later templates follow them.
void ForgetFamilyPedigree(ItemList<PedigreeRecord>& matches, int f, int p);

// After member p of family f has left it: the quick-scan records that named that member go and
// those naming later members follow them.
void ForgetFamilyMember(ItemList<PedigreeRecord>& matches, int f, int p);

// Moves the unidentified persons at the 0-based `positions` into reference family
// `family_position` (1-based), appended in the order given. Each sample moves whole: typings with
// peak heights and mixture alleles, year of birth, sex and flags; a name a member already bears
// (ignoring case) gets a free one ("Name 2"). The DVI match records of a moved sample go and later
// samples' records follow their samples. Marks the project modified and its results stale.
// Returns the number moved (positions that name no sample, or repeat, are skipped).
int MoveSamplesToFamily(ProjectData& project, const std::vector<int>& positions, int family_position);
