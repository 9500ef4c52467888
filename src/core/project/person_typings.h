#pragma once
// A person's typings as every tool reads them: one typing per system.
//
// A person should hold one typing of a system (the imports replace a stored typing of a system
// they bring again), but a project written before that rule may hold two. Blind search, familial
// search, the DVI search and the quick scan all read typings through ForEachCountedTyping, so a
// person gives every tool the same answer: the last typing of a system counts, as in the case
// computation, where each typing entered into the engine overwrites the one before.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/packed_dna.h"
#include "core/project/person_record.h"

namespace person_typings_detail {

// True when some system occurs twice among the given system positions.
template <class Systems>
bool Repeats(const Systems& systems) {
    std::uint64_t seen[8] = {};
    for (int s : systems) {
        if (s < 0 || s >= 512) return true;  // out of the quick check's reach: take the careful walk
        std::uint64_t& word = seen[s / 64];
        const std::uint64_t bit = std::uint64_t{1} << (s % 64);
        if (word & bit) return true;
        word |= bit;
    }
    return false;
}

}  // namespace person_typings_detail

// Calls fn(system, alleles) for the typing that counts at each system the person holds, packed or
// not, in stored order: the allele positions of an observation (allele 1 and 2, or every allele
// of a mixture), or those of a packed entry, as a span valid during the call only.
template <class F>
void ForEachCountedTyping(const PersonRecord& person, F&& fn) {
    std::vector<int> systems;
    if (person.packed) {
        for (const PackedTypings::Entry entry : person.packed_entries) systems.push_back(entry.system());
    } else {
        for (const DnaObservation& obs : person.dna) systems.push_back(obs.system);
    }
    const bool repeats = person_typings_detail::Repeats(systems);
    // A typing counts unless a later one of the same system follows it.
    auto counts = [&](std::size_t k) {
        if (!repeats) return true;
        for (std::size_t j = k + 1; j < systems.size(); ++j)
            if (systems[j] == systems[k]) return false;
        return true;
    };
    std::size_t k = 0;
    if (person.packed) {
        ForEachPackedTyping(person.packed_entries, [&](int system, std::span<const int> alleles) {
            if (counts(k++)) fn(system, alleles);
        });
        return;
    }
    for (const DnaObservation& obs : person.dna) {
        if (!counts(k++)) continue;
        if (obs.alleles.size() > 2) {
            fn(obs.system, std::span<const int>(obs.alleles));
        } else {
            const int pair[2] = {obs.allele1, obs.allele2};
            fn(obs.system, std::span<const int>(pair));
        }
    }
}

// The counted typings as a list owned by the caller, one observation per system.
std::unique_ptr<ItemList<DnaObservation>> CountedTypings(const PersonRecord& person);

// True when the typing that counts at system s (1-based) has both alleles.
bool CountedTypingIsTyped(const PersonRecord& person, int s);

// Enters the person's counted typings that have both alleles at engine person `position` of each
// engine given, typing by typing. A refused typing does not stop the others. Returns 0, or the
// first system (1-based) an engine refused.
int EnterCountedTypings(std::span<kinship_engine* const> engines, int position, const PersonRecord& person);
