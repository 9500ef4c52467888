#pragma once
// Packed DNA data: the typings of the many persons of a familial-search database kept in one flat
// block per person (PackedTypings) instead of lists of DnaObservation records.
//
// A packed typing is a system position and its allele positions: two alleles for an ordinary
// typing, more for a mixture. PersonRecord::PackDnaData, ExpandPackedDnaData and IsMixture are
// defined in packed_dna.cpp; this header gives code that reads entries directly their alleles as
// plain integers.

#include <span>
#include <vector>

#include "core/project/person_record.h"

// Calls fn(system, alleles) for each packed typing in stored order, the allele positions as a span
// of int (valid during the call only).
template <class F>
void ForEachPackedTyping(const PackedTypings& typings, F&& fn) {
    std::vector<int> alleles;
    for (const PackedTypings::Entry entry : typings) {
        alleles.assign(entry.alleles().begin(), entry.alleles().end());
        fn(entry.system(), std::span<const int>(alleles));
    }
}
