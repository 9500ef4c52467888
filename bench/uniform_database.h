#pragma once
// A plain frequency database for the project-file benchmarks: kSystems systems "sys0".. of
// kAlleles equally frequent alleles named "8", "9", .., equal-probability mutation for both sexes.
// The files it goes into are large by their profiles, not by their frequencies.

#include <string>

#include "core/project/project_data.h"

namespace uniform_database {

constexpr int kSystems = 20;
constexpr int kAlleles = 12;

inline FrequencyDatabase* Make(const std::string& name) {
    auto* db = new FrequencyDatabase(name);
    for (int s = 0; s < kSystems; ++s) {
        auto* system = new AlleleSystem("sys" + std::to_string(s));
        for (int a = 0; a < kAlleles; ++a)
            system->alleles.Append(new AlleleRecord(std::to_string(8 + a), 1.0 / kAlleles));
        system->female_model = 1;
        system->male_model = 1;
        db->systems.Append(system);
    }
    return db;
}

}  // namespace uniform_database
