#pragma once
// Typings that read alike without being read: the save question compares every typing of a project
// with what its file gives back by system and allele names, which costs more than the reading of
// the file itself on a project of thousands of typed persons. Two persons whose typings are stored
// alike, against allele systems named alike, give the same names; only the others need the names.

#include "core/project/item_list.h"

struct AlleleSystem;
struct DnaObservation;
struct PersonRecord;

namespace project_file {

// Whether the two system lists hold the same systems under the same names, each with the same allele
// names in the same order (null for no list: alike only to another null).
bool SameSystemNames(const ItemList<AlleleSystem>* a, const ItemList<AlleleSystem>* b);

// Whether the two typings are stored alike: system and allele positions, every allele of a mixture and
// both peak heights.
bool SameStoredTyping(const DnaObservation& a, const DnaObservation& b);

// Whether the two persons hold the same typings in the same order (system and allele positions, every
// allele of a mixture and both peak heights), each naming alleles of its system in `systems`, so that
// the file holds it. Packed persons are never alike here.
bool SameStoredTypings(const PersonRecord& a, const PersonRecord& b, const ItemList<AlleleSystem>* systems);

}  // namespace project_file
