#include "core/project/packed_dna.h"

void PersonRecord::PackDnaData() {
    if (packed) return;
    simulated_dna.RemoveAll();
    known_contributors.RemoveAll();
    per_system_alleles.clear();
    packed_entries.clear();
    packed = true;
    packed_entries.reserve(static_cast<size_t>(dna.GetCount()));
    for (const DnaObservation& obs : dna) {
        std::vector<int> entry;
        entry.reserve(obs.alleles.size() + 1);
        entry.push_back(obs.system);
        entry.insert(entry.end(), obs.alleles.begin(), obs.alleles.end());
        packed_entries.push_back(std::move(entry));
    }
    dna.RemoveAll();
}

void PersonRecord::ExpandPackedDnaData(int count) {
    per_system_alleles.assign(static_cast<size_t>(count > 0 ? count : 0), {});
    if (!packed) return;
    for (const std::vector<int>& entry : packed_entries) {
        if (entry.empty()) continue;
        const int s = entry[0];
        if (s < 1 || s > count) continue;
        std::span<const int> alleles = PackedEntryAlleles(entry);
        per_system_alleles[s - 1].insert(per_system_alleles[s - 1].end(), alleles.begin(), alleles.end());
    }
}

bool PersonRecord::IsMixture() const {
    if (mixture) return true;
    if (packed) {
        for (const std::vector<int>& entry : packed_entries)
            if (entry.size() > 3) return true;
        return false;
    }
    for (const DnaObservation& obs : dna)
        if (obs.alleles.size() >= 3) return true;
    return false;
}
