#include "core/project/packed_dna.h"

bool PersonRecord::PackDnaData() {
    if (packed) return true;
    // Built aside first: a typing that cannot be stored packed leaves the person as it was, its
    // typings in the DNA list, which every reader handles as well.
    PackedTypings made;
    made.reserve(static_cast<std::size_t>(dna.GetCount()));
    for (const DnaObservation& obs : dna)
        if (!made.Append(obs.system, obs.alleles)) return false;
    simulated_dna.RemoveAll();
    known_contributors.RemoveAll();
    packed_entries = std::move(made);
    packed = true;
    dna.RemoveAll();
    return true;
}

std::vector<std::vector<int>> PersonRecord::ExpandPackedDnaData(int count) const {
    std::vector<std::vector<int>> per_system(static_cast<size_t>(count > 0 ? count : 0));
    if (!packed) return per_system;
    for (const PackedTypings::Entry entry : packed_entries) {
        const int s = entry.system();
        if (s < 1 || s > count) continue;
        std::vector<int>& alleles = per_system[static_cast<size_t>(s - 1)];
        alleles.insert(alleles.end(), entry.alleles().begin(), entry.alleles().end());
    }
    return per_system;
}

bool PersonRecord::IsMixture() const {
    if (mixture) return true;
    if (packed) {
        for (const PackedTypings::Entry entry : packed_entries)
            if (entry.allele_count() > 2) return true;
        return false;
    }
    for (const DnaObservation& obs : dna)
        if (obs.alleles.size() >= 3) return true;
    return false;
}
