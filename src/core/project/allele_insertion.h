#pragma once
// Inserting a new allele into an allele system at its sorted place.

#include <string>
#include <string_view>

#include "core/project/allele_system.h"
#include "core/project/item_list.h"
#include "core/project/user_messages.h"

struct kinship_engine;

// The 1-based position before which a new allele named `name` goes: the first allele w for which
// text order applies when w or the new name reads as no number or as 0 (w compares greater byte
// by byte), else numeric order (the new number is smaller than w's). Count + 1 when none: append.
// "OL" goes after 9, 10, 11; "9.3" goes before 10.
int SortedAllelePlace(const ItemList<AlleleRecord>& alleles, std::string_view name);

// Inserts a new allele (work number -1) at its sorted place and returns its position q. A user
// matrix (model 6) of the system grows with it: the new allele neither mutates nor is mutated to.
// Frequencies are not renormalised and no engine is touched.
int InsertAlleleAtSortedPlace(AlleleSystem& system, const std::string& name, double frequency);

// Inserts the allele into system s (1-based) of the list at its sorted place, renormalises the
// system's frequencies (silent frequency included) and renumbers the system's alleles in both
// engines (engine position s - 1), rebuilding the extended stepwise or user matrices. Every
// allele's work number becomes its 0-based position. Returns the new allele's position, or 0
// (nothing changed) when there is no system s, or when the system with the new allele has no valid
// mutation matrix or an engine refuses it: then the system and the engines are left as they were and
// `user` is told why ("Error when editing allele system..." and the reason).
int InsertAlleleIntoSystem(const std::string& name, double frequency, ItemList<AlleleSystem>* systems, int s,
                           kinship_engine* first, kinship_engine* second, const UserMessages& user = {});
