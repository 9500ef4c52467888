// Calculate on a large family under theta: 20 persons of whom 8 are typed, 15 markers, theta 0.03,
// and the two pedigrees "X is a son" (X the son of a dead father and his wife, in a family of
// three generations with in-laws) and "Unrelated". Under theta the engine sums over the partitions
// of the founder alleles, one elimination each (most of the time went to planning each one's order).
// Measured through ComputeWithEngine with one worker thread (the engine alone) and with one per
// processor (what Calculate does), and for one marker under both pedigrees on one engine.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "case/pedigree_calculation.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "skewed_database.h"

namespace {

constexpr int kMarkers = 15;
constexpr int kAlleles = 12;

struct Member {
  const char* name;
  int sex;  // 1 male, 0 female
  const char* father;
  const char* mother;
  bool typed;
};

// Three generations below the grandparents; X has no parents in the known relations.
const std::vector<Member>& Family() {
  static const std::vector<Member> family = {
      {"Grandfather", 1, nullptr, nullptr, false}, {"Grandmother", 0, nullptr, nullptr, false},
      {"Father", 1, "Grandfather", "Grandmother", false}, {"Mother", 0, nullptr, nullptr, true},
      {"Aunt", 0, "Grandfather", "Grandmother", true},  {"Uncle", 1, "Grandfather", "Grandmother", false},
      {"Aunt's husband", 1, nullptr, nullptr, false},    {"Uncle's wife", 0, nullptr, nullptr, false},
      {"Sister", 0, "Father", "Mother", true},           {"Brother", 1, "Father", "Mother", true},
      {"Cousin 1", 0, "Aunt's husband", "Aunt", false},  {"Cousin 2", 1, "Aunt's husband", "Aunt", true},
      {"Cousin 3", 1, "Uncle", "Uncle's wife", true},    {"Cousin 4", 0, "Uncle", "Uncle's wife", false},
      {"Cousin 1's husband", 1, nullptr, nullptr, false}, {"Cousin 3's wife", 0, nullptr, nullptr, false},
      {"Second cousin 1", 1, "Cousin 1's husband", "Cousin 1", true},
      {"Second cousin 2", 0, "Cousin 3", "Cousin 3's wife", false},
      {"Aunt 2", 0, "Grandfather", "Grandmother", false},   {"X", 1, nullptr, nullptr, true},
  };
  return family;
}

int Position(const char* name) {
  const std::vector<Member>& family = Family();
  for (std::size_t i = 0; i < family.size(); ++i)
    if (std::string(family[i].name) == name) return static_cast<int>(i) + 1;
  return 0;
}

std::unique_ptr<ProjectData> LargeFamilyCase() {
  auto project = std::make_unique<ProjectData>();
  MakeSkewedDatabase(*project, kMarkers, kAlleles);
  project->GetParameters()->theta = 0.03;
  project->GetParameters()->max_generations = -1;  // four generations from the grandparents down
  for (const Member& m : Family()) AddCasePerson(*project, m.name, m.sex, -1, false);
  for (const Member& m : Family()) {
    if (m.father) AddKnownRelation(*project, Position(m.father), Position(m.name));
    if (m.mother) AddKnownRelation(*project, Position(m.mother), Position(m.name));
  }
  // Typings dropped down the family from the founders, X a true son of Father and Mother: a fixed
  // sequence of draws, so that every run computes the same case.
  const std::vector<Member>& family = Family();
  unsigned draw = 12345;
  auto next = [&draw](unsigned range) {
    draw = draw * 1103515245u + 12345u;
    return (draw >> 16) % range;
  };
  for (int s = 1; s <= kMarkers; ++s) {
    std::vector<std::pair<int, int>> alleles(family.size());
    for (std::size_t i = 0; i < family.size(); ++i) {
      const Member& m = family[i];
      const char* father = std::string(m.name) == "X" ? "Father" : m.father;
      const char* mother = std::string(m.name) == "X" ? "Mother" : m.mother;
      auto from = [&](const char* parent) {
        if (parent == nullptr) return 1 + static_cast<int>(next(kAlleles));
        const std::pair<int, int>& p = alleles[static_cast<std::size_t>(Position(parent) - 1)];
        return next(2) == 0 ? p.first : p.second;
      };
      alleles[i] = {from(father), from(mother)};
      if (m.typed) SetCaseGenotype(*project, static_cast<int>(i) + 1, s, alleles[i].first, alleles[i].second);
    }
  }
  AddCasePedigree(*project, "X is a son", 0, 0);
  AddPedigreeRelation(*project, 1, Position("Father") - 1, Position("X") - 1, false);
  AddPedigreeRelation(*project, 1, Position("Mother") - 1, Position("X") - 1, false);
  AddCasePedigree(*project, "Unrelated", 0, 0);
  return project;
}

void Report(benchmark::State& state, const PedigreeComputation& c) {
  if (!c.failure.empty()) {
    state.SkipWithError(c.failure.c_str());
    return;
  }
  double ln_lr = 0.0;
  for (int s = 0; s < c.system_count; ++s) ln_lr += std::log(c.likelihoods[s]) - std::log(c.likelihoods[c.system_count + s]);
  state.counters["LR"] = std::exp(ln_lr);
}

void BM_LargeFamilyCalculate(benchmark::State& state) {
  auto project = LargeFamilyCase();
  PedigreeComputation c;
  for (auto _ : state) c = ComputeWithEngine(*project, static_cast<int>(state.range(0)));
  Report(state, c);
}
// 1: the engine alone on one thread; 0: one worker per processor, as Calculate runs.
BENCHMARK(BM_LargeFamilyCalculate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first marker under "X is a son" and "Unrelated" on the case engine; the second pedigree also
// makes the next pass compute again instead of reusing the stored value.
void BM_LargeFamilyOneMarker(benchmark::State& state) {
  auto project = LargeFamilyCase();
  const double theta = project->GetParameters()->theta;
  for (auto _ : state) {
    double value = 0.0;
    int code = 0;
    engine_compute_pedigree_system(project->GetEngine(0), 0, static_cast<int>(state.range(0)), theta, &value, &code);
    if (code != 0) state.SkipWithError("the engine refused the marker");
    engine_compute_pedigree_system(project->GetEngine(0), 1, static_cast<int>(state.range(0)), theta, &value, &code);
  }
}
BENCHMARK(BM_LargeFamilyOneMarker)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
