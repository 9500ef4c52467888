#pragma once
// Small builders for project tests.

#include <initializer_list>
#include <string>
#include <utility>

#include "core/project/project_data.h"

namespace project_test {

// A system with the given alleles (name, frequency), mutation rate 0 and model 1 on both sides.
inline AlleleSystem* MakeSystem(const std::string& name,
                                std::initializer_list<std::pair<const char*, double>> alleles) {
    auto* s = new AlleleSystem(name);
    for (const auto& [allele, frequency] : alleles) s->alleles.Append(new AlleleRecord(allele, frequency));
    s->female_model = 1;
    s->male_model = 1;
    return s;
}

inline DnaObservation* Typing(int system, int a1, int a2) { return new DnaObservation(system, a1, a2); }

inline std::vector<std::string> AlleleNames(const AlleleSystem& s) {
    std::vector<std::string> out;
    for (const AlleleRecord& a : s.alleles) out.push_back(a.name);
    return out;
}

inline std::vector<int> Alleles(const DnaObservation& o) { return {o.system, o.allele1, o.allele2}; }

}  // namespace project_test
