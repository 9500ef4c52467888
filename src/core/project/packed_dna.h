#pragma once
// Packed DNA data: the typings of the many persons of a familial-search database kept as plain
// integer vectors instead of lists of DnaObservation records.
//
// A packed entry is {system position, allele positions...}: two alleles for an ordinary typing,
// more for a mixture. PersonRecord::PackDnaData, ExpandPackedDnaData and IsMixture are defined in
// packed_dna.cpp; this header names the entry format for code that reads entries directly.

#include <span>
#include <vector>

#include "core/project/person_record.h"

// The allele positions of one packed entry (everything after the system position).
inline std::span<const int> PackedEntryAlleles(const std::vector<int>& entry) {
    return entry.empty() ? std::span<const int>() : std::span<const int>(entry).subspan(1);
}
