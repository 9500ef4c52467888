#pragma once
// Small cases for the simulation tests: a database entered into the engines, persons with typings
// and pedigrees added through the case edits, and the case engine's likelihoods.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/case_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"

namespace simulation_test {

using case_test::AlleleTable;

inline std::unique_ptr<ProjectData> MakeProject(const std::vector<std::pair<std::string, AlleleTable>>& systems) {
  return case_test::MakeProject(systems, "Sim db");
}

// Adds a person (sex 1 male) with typings {system, allele 1, allele 2}; genotyped in simulations.
inline void AddPerson(ProjectData& project, const std::string& name, int sex,
                      const std::vector<std::vector<int>>& typings = {}, bool genotyped = true) {
  case_test::AddPerson(project, name, sex, typings);
  if (::testing::Test::HasFatalFailure()) return;
  project.persons.GetAt(project.persons.GetCount())->include_in_simulation = genotyped;
}

// Adds a pedigree with the given parent -> child links (0-based persons).
inline void AddPedigree(ProjectData& project, const std::string& name, const std::vector<std::pair<int, int>>& links,
                        int extra_females = 0, int extra_males = 0) {
  ASSERT_EQ(AddCasePedigree(project, name, extra_females, extra_males), 0);
  const int k = project.pedigrees.GetCount();
  for (const auto& [parent, child] : links) ASSERT_EQ(AddPedigreeRelation(project, k, parent, child, false), 0);
}

// The test vector case: F (male) and C (female), both typed; "Paternity" (F parent of C) and
// "Unrelated"; M1 alleles 10..13 at 0.1..0.4, M2 alleles 7, 8, 9 at 0.5, 0.3, 0.2; no mutation.
inline std::unique_ptr<ProjectData> PaternityCase() {
  auto project = MakeProject({{"M1", {{"10", 0.1}, {"11", 0.2}, {"12", 0.3}, {"13", 0.4}}},
                              {"M2", {{"7", 0.5}, {"8", 0.3}, {"9", 0.2}}}});
  AddPerson(*project, "F", 1, {{1, 1, 2}, {2, 1, 2}});
  AddPerson(*project, "C", 0, {{1, 2, 3}, {2, 2, 3}});
  AddPedigree(*project, "Paternity", {{0, 1}});
  AddPedigree(*project, "Unrelated", {});
  return project;
}

// The case engine's likelihoods of every pedigree and system, pedigree-major.
inline std::vector<double> EngineLikelihoods(ProjectData& project) {
  kinship_engine* e = project.GetEngine(0);
  const int pedigrees = e->pedigrees.pedigree_count;
  const int systems = e->system_count;
  std::vector<double> priors(static_cast<std::size_t>(std::max(pedigrees, 1)));
  std::vector<double> values(static_cast<std::size_t>(std::max(pedigrees * systems, 1)));
  int code = 1;
  engine_compute(e, 1, -1, 5.0, 0.0, 0.0, project.GetParameters()->theta, 3, priors.data(), values.data(), &code);
  EXPECT_EQ(code, 0);
  return values;
}

inline std::string ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

inline std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "genarium_sim_" + name;
}

}  // namespace simulation_test
