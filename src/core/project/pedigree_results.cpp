#include "core/project/pedigree_results.h"

#include <algorithm>
#include <memory>

#include "core/project/project_data.h"

std::vector<bool> CalculatedSystems(const ProjectData& project, const ItemList<PersonRecord>& persons) {
    const ItemList<AlleleSystem>* systems = project.GetActiveSystems();
    if (systems == nullptr) return {};
    std::vector<bool> used(static_cast<std::size_t>(systems->GetCount()), false);
    const CalculationParameters* parameters = project.GetParameters();
    if (parameters != nullptr && !parameters->use_case_dna) return used;
    auto mark = [&used](const DnaObservation& observation) {
        if (observation.system >= 1 && observation.system <= static_cast<int>(used.size()))
            used[static_cast<std::size_t>(observation.system - 1)] = true;
    };
    for (const PersonRecord& person : persons) {
        if (person.packed) {
            // The copy must outlive the loop: a range over *CopyDnaList() would read a freed list.
            const std::unique_ptr<ItemList<DnaObservation>> copy = person.CopyDnaList();
            for (const DnaObservation& observation : *copy) mark(observation);
        } else {
            for (const DnaObservation& observation : person.dna) mark(observation);
        }
    }
    int j = 0;
    for (const AlleleSystem& system : *systems) {
        if (!system.included) used[static_cast<std::size_t>(j)] = false;
        ++j;
    }
    return used;
}

bool IsZeroSystemLikelihood(const PedigreeRecord& pedigree, int j, const std::vector<bool>& used) {
    if (pedigree.lr == -1.0 || j < 0 || j >= static_cast<int>(pedigree.system_likelihoods.size())) return false;
    const auto at = static_cast<std::size_t>(j);
    const bool in_use = (at < used.size() && used[at]) || (at < pedigree.used_systems.size() && pedigree.used_systems[at]);
    return in_use && pedigree.system_likelihoods[at] == -1.0;
}

bool IsZeroLikelihood(const PedigreeRecord& pedigree, const std::vector<bool>& used) {
    for (int j = 0; j < static_cast<int>(pedigree.system_likelihoods.size()); ++j)
        if (IsZeroSystemLikelihood(pedigree, j, used)) return true;
    return false;
}

int CountCalculatedSystems(const std::vector<bool>& used) {
    return static_cast<int>(std::count(used.begin(), used.end(), true));
}
