#include "core/project/person_typings.h"

std::unique_ptr<ItemList<DnaObservation>> CountedTypings(const PersonRecord& person) {
    auto list = std::make_unique<ItemList<DnaObservation>>();
    if (!person.packed) {
        // Whole copies (names, peak heights) of the observations that count.
        std::vector<const DnaObservation*> all;
        for (const DnaObservation& obs : person.dna) all.push_back(&obs);
        for (std::size_t k = 0; k < all.size(); ++k) {
            bool later = false;
            for (std::size_t j = k + 1; j < all.size() && !later; ++j) later = all[j]->system == all[k]->system;
            if (!later) list->Append(new DnaObservation(*all[k]));
        }
        return list;
    }
    ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
        const int a1 = alleles.empty() ? 0 : alleles[0];
        const int a2 = alleles.size() > 1 ? alleles[1] : a1;
        auto* obs = new DnaObservation(system, a1, a2);
        obs->SetAlleles(std::vector<int>(alleles.begin(), alleles.end()));
        list->Append(obs);
    });
    return list;
}

bool CountedTypingIsTyped(const PersonRecord& person, int s) {
    bool typed = false;
    ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
        if (system == s && alleles.size() >= 2 && alleles[0] != 0 && alleles[1] != 0) typed = true;
    });
    return typed;
}

int EnterCountedTypings(std::span<kinship_engine* const> engines, int position, const PersonRecord& person) {
    int failed_system = 0;
    ForEachCountedTyping(person, [&](int system, std::span<const int> alleles) {
        if (alleles.size() < 2 || alleles[0] == 0 || alleles[1] == 0) return;
        for (kinship_engine* e : engines) {
            int code = 1;
            engine_set_genotype(e, position, system - 1, alleles[0] - 1, alleles[1] - 1, &code);
            if (code != 0 && failed_system == 0) failed_system = system;
        }
    });
    return failed_system;
}
