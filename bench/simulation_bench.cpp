// Simulation runs and the results window's refill.
//
// Trio (mother, child, alleged father typed; paternity against an unrelated father) over 24
// markers of 20 alleles with mutation: N = 100,000 gives 200,002 passes, each one data set drawn
// and one engine compute. "Run" is the whole run on the threads given as its second argument (the
// draws stay on one thread, the likelihoods go to the workers); "DrawAndEnter" the simulation's
// own work alone (draws and entering the typings, no compute), so the engine's share is their
// difference. Counters: us_per_pass, and for the dropout variant engine_calls per pass. On a
// shared machine run with --benchmark_repetitions and read the medians.
//
// "Refill": the results window's Show all over three pedigrees with 10^6 rows each (tables of
// 8 * P^2 * N = 72 MB), all twelve pairs' statistics.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "core/project/project_data.h"
#include "resources/simulation_templates.h"
#include "simulation/genotype_simulation.h"
#include "simulation/simulated_likelihood.h"
#include "simulation/simulation_plan.h"
#include "simulation/simulation_results_dlg.h"
#include "simulation/simulation_run.h"
#include "ui/headless/headless_host.h"

namespace {

std::unique_ptr<ProjectData> TrioProject(bool dropout) {
  auto project = std::make_unique<ProjectData>();
  project->databases.RemoveAll();
  auto database = std::make_unique<FrequencyDatabase>("Bench db");
  for (int m = 0; m < 24; ++m) {
    auto system = std::make_unique<AlleleSystem>("M" + std::to_string(m + 1));
    system->female_model = system->male_model = 1;
    system->female_rate = 0.001;
    system->male_rate = 0.003;
    system->dropout_probability = dropout ? 0.1 : 0.0;
    double sum = 0.0;
    for (int a = 0; a < 20; ++a) sum += 1.0 + a % 7;
    for (int a = 0; a < 20; ++a)
      system->alleles.Append(std::make_unique<AlleleRecord>(std::to_string(a + 5), (1.0 + a % 7) / sum));
    database->systems.Append(std::move(system));
  }
  project->databases.Append(std::move(database));
  project->active_database = 1;
  project->ReloadSystems();
  AddCasePerson(*project, "Mother", 0, -1, false);
  AddCasePerson(*project, "Child", 0, -1, false);
  AddCasePerson(*project, "Alleged father", 1, -1, false);
  for (PersonRecord& p : project->persons) p.include_in_simulation = true;
  if (dropout) project->persons.GetAt(2)->consider_dropout = true;
  AddCasePedigree(*project, "Paternity", 0, 0);
  AddPedigreeRelation(*project, 1, 0, 1, false);
  AddPedigreeRelation(*project, 1, 2, 1, false);
  AddCasePedigree(*project, "Unrelated", 0, 0);
  AddPedigreeRelation(*project, 2, 0, 1, false);
  return project;
}

void Run(benchmark::State& state, bool dropout) {
  auto project = TrioProject(dropout);
  const int n = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  long calls = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SimulationRequest request;
    request.simulations = n;
    request.seed = 1234;
    request.threads = threads;
    const SimulationResult result = RunSimulation(*project, request);
    if (result.outcome != SimulationOutcome::kFinished) state.SkipWithError(result.message.c_str());
    calls = result.engine_calls;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double passes = 2.0 * (n + 1) * static_cast<double>(state.iterations());
  state.counters["us_per_pass"] = seconds * 1e6 / passes;
  state.counters["engine_calls_per_pass"] = static_cast<double>(calls) / (2.0 * (n + 1));
}

void BM_Run(benchmark::State& state) { Run(state, false); }
void BM_RunOneDropoutPerson(benchmark::State& state) { Run(state, true); }

// The same passes without the engine's compute: what the simulation itself costs.
void DrawAndEnter(benchmark::State& state, bool dropout) {
  auto project = TrioProject(dropout);
  const int n = static_cast<int>(state.range(0));
  SimulationPlan plan;
  BuildSimulationPlan(*project, plan);
  kinship_engine* engine = project->GetEngine(0);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SimulationRandom random(1234);
    SimulationWork work;
    work.Prepare(plan);
    SimulatedGenotypes genotypes;
    SimulatedLikelihood likelihood(engine, 2, 24, 0.0);
    std::vector<double> table(static_cast<std::size_t>(n) * 2);
    for (int pass = 0; pass <= n; ++pass)
      for (int t = 0; t < 2; ++t) {
        SimulateDataSet(plan, plan.pedigrees[static_cast<std::size_t>(t)], work, genotypes, random);
        likelihood.EnterTypings(plan, genotypes);
        if (pass > 0) table[static_cast<std::size_t>(pass - 1) * 2] += 1.0;
      }
    benchmark::DoNotOptimize(table.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["us_per_pass"] = seconds * 1e6 / (2.0 * (n + 1) * static_cast<double>(state.iterations()));
}

void BM_DrawAndEnter(benchmark::State& state) { DrawAndEnter(state, false); }
void BM_DrawAndEnterOneDropoutPerson(benchmark::State& state) { DrawAndEnter(state, true); }

void BM_RefillShowAll(benchmark::State& state) {
  ui::headless::HeadlessHost host;
  ProjectData project;
  const int n = static_cast<int>(state.range(0));
  std::mt19937_64 rng(7);
  std::normal_distribution<double> ln(-40.0, 5.0);
  for (const char* name : {"A", "B", "C"}) {
    auto record = std::make_unique<PedigreeRecord>(name);
    PedigreeSimulationState& s = record->simulation;
    s.rows = n;
    s.columns = 3;
    s.log_likelihoods.resize(static_cast<std::size_t>(n) * 3);
    for (double& v : s.log_likelihoods) v = ln(rng);
    project.pedigrees.Append(std::move(record));
  }
  CSimulationResultsDlg results(&project);
  host.script().dialog("Simulation results", [&](ui::headless::Driver& d) {
    for (auto _ : state) d.select(res::IDC_SIMRES_NUMERATOR, 3);  // Show all: every pair
    d.click(res::IDC_SIMRES_CLOSE);
  });
  results.DoModal();
  host.Finish();
}

}  // namespace

BENCHMARK(BM_Run)->Args({100000, 1})->Args({100000, 8})->Unit(benchmark::kSecond)->Iterations(1);
// Small runs to profile under callgrind (instruction counts do not depend on the machine's load).
BENCHMARK(BM_Run)->Args({2000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RunOneDropoutPerson)->Args({2000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawAndEnter)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RunOneDropoutPerson)->Args({100000, 1})->Args({100000, 8})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_DrawAndEnterOneDropoutPerson)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RefillShowAll)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
