#pragma once
// DnaObservation: one typing of a person at one allele system.
// The system and allele positions are 1-based positions in the active database (0 = none).

#include <string>
#include <vector>

struct DnaObservation {
    DnaObservation(int system_position, int first_allele, int second_allele)
        : system(system_position), allele1(first_allele), allele2(second_allele),
          alleles{first_allele, second_allele} {}

    // Replaces the allele vector (all allele positions; a mixture holds more than two).
    void SetAlleles(const std::vector<int>& positions) { alleles = positions; }
    void SetAlleleNames(std::string first, std::string second) {
        allele1_name = std::move(first);
        allele2_name = std::move(second);
    }
    // Both alleles given: the person counts as typed at this system (0 marks a missing allele).
    bool IsTyped() const { return allele1 != 0 && allele2 != 0; }
    // which 1: the allele 1 name; any other value: the allele 2 name.
    std::string GetAlleleName(int which) const { return which == 1 ? allele1_name : allele2_name; }

    int system = 0;
    int allele1 = 0;
    int allele2 = 0;
    std::string allele1_name;  // kept when the names must survive a change of the allele list
    std::string allele2_name;
    bool dropout = false;      // a simulated typing whose allele dropped out
    double peak_height1 = 0.0;
    double peak_height2 = 0.0;
    std::vector<int> alleles;  // {allele1, allele2}, or more for a mixture
};
