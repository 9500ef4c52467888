#pragma once
// Random frequency data for the search benchmarks: a database of markers whose allele frequencies
// are drawn from Gamma(2, 1) and normalised, and genotypes drawn from those frequencies.

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/project/project_data.h"

// One sampler per marker, drawing an allele's 0-based index by its frequency.
using AlleleDraws = std::vector<std::discrete_distribution<int>>;

// Replaces the project's databases by one "Bench" database, made active, of `markers` systems
// "M1".. with `alleles` alleles named "8", "9", .. each, mutation model 1 at rate 0.002 for both
// sexes. Returns the samplers of its frequencies.
inline AlleleDraws MakeRandomDatabase(ProjectData& project, int markers, int alleles, std::mt19937& rng) {
    std::gamma_distribution<double> gamma(2.0, 1.0);
    project.databases.RemoveAll();
    auto database = std::make_unique<FrequencyDatabase>("Bench");
    AlleleDraws draw;
    for (int m = 0; m < markers; ++m) {
        auto system = std::make_unique<AlleleSystem>("M" + std::to_string(m + 1));
        system->female_model = system->male_model = 1;
        system->female_rate = system->male_rate = 0.002;
        std::vector<double> f(static_cast<size_t>(alleles));
        double sum = 0;
        for (double& x : f) sum += (x = gamma(rng));
        for (int a = 0; a < alleles; ++a)
            system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a + 8), f[static_cast<size_t>(a)] / sum));
        draw.emplace_back(f.begin(), f.end());
        database->systems.Append(std::move(system));
    }
    project.databases.Append(std::move(database));
    project.active_database = 1;
    return draw;
}

// Appends to the person a genotype drawn at every marker (1-based allele numbers).
inline void AppendRandomGenotypes(PersonRecord& person, AlleleDraws& draw, std::mt19937& rng) {
    for (size_t m = 0; m < draw.size(); ++m) {
        const int first = draw[m](rng) + 1;  // one draw after the other, with every compiler
        const int second = draw[m](rng) + 1;
        person.dna.Append(std::make_unique<DnaObservation>(static_cast<int>(m) + 1, first, second));
    }
}
