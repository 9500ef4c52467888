#include "simulation/simulation_run.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/memory_budget.h"
#include "core/project/project_data.h"
#include "simulation/data_set_likelihoods.h"
#include "simulation/genotype_simulation.h"
#include "simulation/simulation_files.h"
#include "simulation/simulation_plan.h"

void ClearSimulationTables(ProjectData& project) {
  for (PedigreeRecord& pedigree : project.pedigrees) pedigree.simulation.Clear();
}

namespace {

constexpr char kNoMemoryToGoOn[] = "Not enough memory to go on with the simulation. No results were kept.";

// The run; an exception leaving it has changed nothing of the project, and the workers have
// stopped before anything they write into went.
SimulationResult Run(ProjectData& project, const SimulationRequest& request, SimulationProgress* progress) {
  SimulationResult result;
  SimulationPlan plan;
  result.message = BuildSimulationPlan(project, plan);
  if (!result.message.empty()) return result;
  const kinship_engine* engine = project.GetEngine(0);
  const int n = request.simulations;
  const int pedigrees = static_cast<int>(plan.pedigrees.size());
  const int systems = static_cast<int>(plan.systems.size());
  if (n <= 0 || pedigrees == 0 || engine == nullptr || engine->system_count != systems ||
      engine->person_count < plan.named) {
    result.message = "The case cannot be simulated: its persons or allele systems are not in the likelihood engine.";
    return result;
  }
  // Where each pedigree's likelihoods stand in the engine's output.
  const int engine_pedigrees = engine->pedigrees.pedigree_count;
  std::vector<int> engine_index;
  for (const PedigreeRecord& record : project.pedigrees) {
    if (record.index < 0 || record.index >= engine_pedigrees) {
      result.message = "The case cannot be simulated: a pedigree is not in the likelihood engine.";
      return result;
    }
    engine_index.push_back(record.index);
  }

  // In 64 bits: pedigrees times simulations passes the int range for large runs.
  progress->Begin(static_cast<int>(
      std::min<long long>(static_cast<long long>(pedigrees) * n / 100, std::numeric_limits<int>::max())));

  // The tables take 8 P^2 N bytes: a run that cannot have them is refused, not ended by the system.
  const std::string no_memory = "Not enough memory for " + std::to_string(n) + " simulations of " +
                                std::to_string(pedigrees) + " pedigrees; choose fewer simulations.";
  const double table_bytes = 8.0 * pedigrees * pedigrees * static_cast<double>(n);
  if (table_bytes > ResultMemoryBudget()) {
    result.message = no_memory;
    return result;
  }
  std::vector<std::vector<double>> tables(static_cast<std::size_t>(pedigrees));
  try {
    for (auto& table : tables)
      table.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(pedigrees), 0.0);
  } catch (const std::bad_alloc&) {
    result.message = no_memory;
    return result;
  }

  SimulationOutputFile raw;
  SimulationOutputFile genotype_file;
  auto unwritable = [&result](const std::string& path, const SimulationOutputFile& file) {
    if (!result.unwritable_path.empty()) return;
    result.unwritable_path = path;
    result.unwritable_reason = file.Reason();
  };
  if (request.raw_file && !raw.Open(request.raw_path)) unwritable(request.raw_path, raw);
  if (request.genotype_file && !genotype_file.Open(request.genotype_path))
    unwritable(request.genotype_path, genotype_file);

  progress->SetStatus("Simulating data...");
  const SimulationFileNames file_names(plan);
  if (raw.IsOpen()) WriteRawDataHeader(raw.Stream(), plan, file_names, n);
  if (genotype_file.IsOpen()) WriteGenotypeHeader(genotype_file.Stream(), file_names);

  // The batches are made before the workers that write into them, so that they go after them
  // whatever ends the run: the workers are stopped and joined when `likelihoods` goes.
  std::vector<DrawnDataSet> batches[2];
  // The data sets are drawn on this thread, in order, from the one generator, exactly as one
  // thread would; only their likelihoods, each independent of the others, go to the workers, each
  // with its own copy of the case engine. The case engine itself is only read.
  DataSetLikelihoods likelihoods(project, plan, *engine, engine_index, request.threads);
  SimulationRandom random(request.seed);
  SimulationWork work;
  work.Prepare(plan);
  // Draws data sets first .. first + count - 1 (data set k: pass k / P, true pedigree k % P) into
  // the batch; false when the user cancelled, which is asked before every data set.
  const auto draw = [&](std::vector<DrawnDataSet>& batch, long long first, std::size_t count) {
    batch.resize(count);
    for (std::size_t b = 0; b < count; ++b) {
      const long long k = first + static_cast<long long>(b);
      const int pass = static_cast<int>(k / pedigrees);
      const int t = static_cast<int>(k % pedigrees);
      if (progress->Cancelled()) return false;
      if (((t + 2) * pass) % 100 == 0) progress->Step();
      DrawnDataSet& set = batch[b];
      set.pass = pass;
      set.truth = t;
      SimulateDataSet(plan, plan.pedigrees[static_cast<std::size_t>(t)], work, set.genotypes, random);
      if (pass > 0 && genotype_file.IsOpen())
        WriteGenotypeRows(genotype_file.Stream(), plan, file_names, t, set.genotypes);
    }
    return true;
  };
  // The computed data sets, in order, into the tables and the raw data file.
  const auto store = [&](const std::vector<DrawnDataSet>& batch) {
    for (const DrawnDataSet& set : batch) {
      if (set.pass == 0) continue;
      if (raw.IsOpen())
        WriteRawDataRows(raw.Stream(), plan, file_names, set.pass, set.truth, set.genotypes, set.by_list);
      std::copy(set.row.begin(), set.row.end(),
                tables[static_cast<std::size_t>(set.truth)].begin() +
                    static_cast<std::ptrdiff_t>(set.pass - 1) * pedigrees);
    }
  };
  PoolWatch watch;
  watch.poll = [&](long long) { return progress->Cancelled(); };

  const long long total = static_cast<long long>(n + 1) * pedigrees;
  const std::size_t batch_size = DataSetLikelihoods::BatchSize(plan);
  long long first = 0;
  int current = 0;
  bool cancelled = !draw(batches[0], 0, static_cast<std::size_t>(std::min<long long>(total, batch_size)));
  PoolResult computed;
  while (!cancelled) {
    std::vector<DrawnDataSet>& batch = batches[current];
    likelihoods.Start(batch);
    // The next batch is drawn while this one computes.
    const long long next = first + static_cast<long long>(batch.size());
    const auto next_count = static_cast<std::size_t>(std::min<long long>(total - next, batch_size));
    if (next_count > 0 && !draw(batches[1 - current], next, next_count)) {
      likelihoods.Cancel();
      likelihoods.Wait();
      cancelled = true;
      break;
    }
    computed = likelihoods.Wait(watch);
    if (computed.outcome != PoolOutcome::kFinished) break;
    store(batch);
    if (next_count == 0) break;
    first = next;
    current = 1 - current;
  }
  result.engine_calls = likelihoods.EngineCalls();
  if (cancelled || computed.outcome == PoolOutcome::kCancelled) {
    result.outcome = SimulationOutcome::kCancelled;
    return result;  // the tables and files of this run go with their owners; the earlier ones stay
  }
  if (computed.outcome == PoolOutcome::kFailed) {
    result.message = DataSetLikelihoods::FailureMessage(computed, batches[current]);
    return result;
  }

  std::size_t t = 0;
  for (PedigreeRecord& record : project.pedigrees) {
    PedigreeSimulationState& state = record.simulation;
    state.log_likelihoods = std::move(tables[t++]);
    state.rows = n;
    state.columns = pedigrees;
  }
  if (raw.IsOpen()) {
    result.raw_written = raw.Commit();
    if (!result.raw_written) unwritable(request.raw_path, raw);
  }
  if (genotype_file.IsOpen()) {
    result.genotypes_written = genotype_file.Commit();
    if (!result.genotypes_written) unwritable(request.genotype_path, genotype_file);
  }
  result.outcome = SimulationOutcome::kFinished;
  return result;
}

}  // namespace

SimulationResult RunSimulation(ProjectData& project, const SimulationRequest& request, SimulationProgress* progress) {
  SimulationProgress quiet;
  if (progress == nullptr) progress = &quiet;
  // Whatever stops the run, it ends here with its message: the earlier run's tables stay, since
  // only a finished run replaces them.
  SimulationResult failed;
  try {
    return Run(project, request, progress);
  } catch (const std::bad_alloc&) {
    failed.message = kNoMemoryToGoOn;
  } catch (const std::exception& e) {
    failed.message = std::string("The simulation stopped: ") + e.what() + ". No results were kept.";
  } catch (...) {
    failed.message = "The simulation stopped on an unexpected error. No results were kept.";
  }
  return failed;
}
