#pragma once
// A fixed frequency database for the Calculate benchmarks: the same numbers on every run, so that
// timings compare across builds. The frequencies of a marker are uneven (weights 1..11 in a
// pattern that shifts per marker), as real markers are.

#include <memory>
#include <string>

#include "core/project/project_data.h"

// Replaces the project's databases by one "Bench" database, made active and loaded into the
// project, of `markers` systems "M1".. with `alleles` alleles named "10", "11", .. each,
// mutation model 1 for both sexes.
inline void MakeSkewedDatabase(ProjectData& project, int markers, int alleles) {
  project.databases.RemoveAll();
  auto database = std::make_unique<FrequencyDatabase>("Bench");
  for (int m = 0; m < markers; ++m) {
    auto system = std::make_unique<AlleleSystem>("M" + std::to_string(m + 1));
    system->female_model = system->male_model = 1;
    double sum = 0.0;
    for (int a = 0; a < alleles; ++a) sum += 1.0 + (a * 5 + m) % 11;
    for (int a = 0; a < alleles; ++a)
      system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a + 10), (1.0 + (a * 5 + m) % 11) / sum));
    database->systems.Append(std::move(system));
  }
  project.databases.Append(std::move(database));
  project.active_database = 1;
  project.ReloadSystems();
}
