#include "simulation/simulation_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "core/engine/engine.h"
#include "core/engine/engine_copy.h"
#include "core/project/project_data.h"
#include "core/runtime/worker_pool.h"
#include "simulation/genotype_simulation.h"
#include "simulation/identity_likelihood.h"
#include "simulation/simulated_likelihood.h"
#include "simulation/simulation_files.h"
#include "simulation/simulation_plan.h"

void ClearSimulationTables(ProjectData& project) {
  for (PedigreeRecord& pedigree : project.pedigrees) pedigree.simulation.Clear();
}

namespace {

// The machine's memory, or a generous guess where the system does not say.
double PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 64.0 * 1024 * 1024 * 1024;
  return static_cast<double>(pages) * static_cast<double>(size);
}

std::string EngineFailure(int code) {
  return "The simulation stopped: the likelihood engine refused a simulated data set (code " +
         std::to_string(code) + "). No results were kept.";
}

// One drawn data set on its way through the workers: its typings, then its likelihoods under
// every pedigree and system (case list order) and, for a stored pass, its row of summed logs.
struct DataSet {
  int pass = 0;
  int truth = 0;  // the true pedigree's position in the case list, 0-based
  SimulatedGenotypes genotypes;
  std::vector<double> by_list;
  std::vector<double> row;
  int code = 0;
};

// What one worker computes with: a copy of the case engine without the case's typings, and the
// scratch of the likelihood and the identity correction.
struct LikelihoodWorker {
  EnginePtr engine;
  std::unique_ptr<SimulatedLikelihood> likelihood;
  std::unique_ptr<IdentityCorrection> identity;
};

// A batch's share of memory: two batches are held at a time (one drawn while the other computes).
constexpr double kBatchBytes = 16.0 * 1024 * 1024;
constexpr std::size_t kMaxBatch = 4096;
constexpr std::size_t kMinBatch = 16;

std::size_t BatchSize(const SimulationPlan& plan, int pedigrees, int systems) {
  int persons = 1;
  for (const SimulatedPedigree& p : plan.pedigrees) persons = std::max(persons, p.persons);
  const double bytes = 128.0 + static_cast<double>(persons) * systems * (2 * sizeof(int) + 1) + persons +
                       8.0 * pedigrees * (systems + 1.0);
  return std::clamp(static_cast<std::size_t>(kBatchBytes / bytes), kMinBatch, kMaxBatch);
}

}  // namespace

SimulationResult RunSimulation(ProjectData& project, const SimulationRequest& request, SimulationProgress* progress) {
  SimulationProgress quiet;
  if (progress == nullptr) progress = &quiet;
  SimulationResult result;
  ClearSimulationTables(project);  // the old results are stale from here on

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
  if (table_bytes > PhysicalMemoryBytes() / 2) {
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
  if (request.raw_file && !raw.Open(request.raw_path)) result.unwritable_path = request.raw_path;
  if (request.genotype_file && !genotype_file.Open(request.genotype_path) && result.unwritable_path.empty())
    result.unwritable_path = request.genotype_path;

  progress->SetStatus("Simulating data...");
  if (raw.IsOpen()) WriteRawDataHeader(raw.Stream(), plan, n);
  if (genotype_file.IsOpen()) WriteGenotypeHeader(genotype_file.Stream(), plan);

  // The data sets are drawn on this thread, in order, from the one generator, exactly as one
  // thread would; only their likelihoods, each independent of the others, go to the workers, each
  // with its own copy of the case engine. The case engine itself is only read.
  WorkerPool pool(request.threads);
  PerWorker<LikelihoodWorker> workers(pool, [&](int) {
    auto worker = std::make_unique<LikelihoodWorker>();
    worker->engine = MakeEngine();
    int code = 0;
    engine_copy(engine, worker->engine.get(), &code);
    if (code != 0) throw std::runtime_error("The likelihood engine could not be copied for a worker (code " +
                                            std::to_string(code) + ").");
    worker->likelihood = std::make_unique<SimulatedLikelihood>(worker->engine.get(), engine_pedigrees, systems,
                                                               plan.theta);
    code = worker->likelihood->RemoveCaseTypings(plan);
    if (code != 0)
      throw std::runtime_error("The likelihood engine refused to drop the case's typings (code " +
                               std::to_string(code) + ").");
    worker->identity = std::make_unique<IdentityCorrection>(project, plan);
    return worker;
  });
  const auto compute = [&](LikelihoodWorker& worker, DataSet& set) {
    set.code = worker.likelihood->EnterTypings(plan, set.genotypes);
    if (set.code == 0) set.code = worker.likelihood->Compute(plan, set.genotypes);
    if (set.code != 0) return false;
    const std::vector<double>& values = worker.likelihood->Values();
    set.by_list.resize(static_cast<std::size_t>(pedigrees) * static_cast<std::size_t>(systems));
    for (int j = 0; j < pedigrees; ++j)
      for (int i = 0; i < systems; ++i)
        set.by_list[static_cast<std::size_t>(j * systems + i)] =
            values[static_cast<std::size_t>(engine_index[static_cast<std::size_t>(j)] * systems + i)];
    worker.identity->Apply(plan, set.genotypes, set.by_list);
    // The warm-up pass draws and computes like every other but stores nothing.
    if (set.pass == 0) return true;
    set.row.assign(static_cast<std::size_t>(pedigrees), 0.0);
    for (int j = 0; j < pedigrees; ++j)
      for (int i = 0; i < systems; ++i)
        if (plan.systems[static_cast<std::size_t>(i)].included)
          set.row[static_cast<std::size_t>(j)] += std::log(set.by_list[static_cast<std::size_t>(j * systems + i)]);
    return true;
  };

  SimulationRandom random(request.seed);
  SimulationWork work;
  work.Prepare(plan);
  // Draws data sets first .. first + count - 1 (data set k: pass k / P, true pedigree k % P) into
  // the batch; false when the user cancelled, which is asked before every data set.
  const auto draw = [&](std::vector<DataSet>& batch, long long first, std::size_t count) {
    batch.resize(count);
    for (std::size_t b = 0; b < count; ++b) {
      const long long k = first + static_cast<long long>(b);
      const int pass = static_cast<int>(k / pedigrees);
      const int t = static_cast<int>(k % pedigrees);
      if (progress->Cancelled()) return false;
      if (((t + 2) * pass) % 100 == 0) progress->Step();
      DataSet& set = batch[b];
      set.pass = pass;
      set.truth = t;
      SimulateDataSet(plan, plan.pedigrees[static_cast<std::size_t>(t)], work, set.genotypes, random);
      if (pass > 0 && genotype_file.IsOpen()) WriteGenotypeRows(genotype_file.Stream(), plan, t, set.genotypes);
    }
    return true;
  };
  // The computed data sets, in order, into the tables and the raw data file.
  const auto store = [&](const std::vector<DataSet>& batch) {
    for (const DataSet& set : batch) {
      if (set.pass == 0) continue;
      if (raw.IsOpen()) WriteRawDataRows(raw.Stream(), plan, set.pass, set.truth, set.genotypes, set.by_list);
      std::copy(set.row.begin(), set.row.end(),
                tables[static_cast<std::size_t>(set.truth)].begin() +
                    static_cast<std::ptrdiff_t>(set.pass - 1) * pedigrees);
    }
  };
  const auto engine_calls = [&] {
    long calls = 0;
    workers.ForEach([&](const LikelihoodWorker& w) { calls += w.likelihood->EngineCalls(); });
    return calls;
  };
  PoolWatch watch;
  watch.poll = [&](long long) { return progress->Cancelled(); };

  const long long total = static_cast<long long>(n + 1) * pedigrees;
  const std::size_t batch_size = BatchSize(plan, pedigrees, systems);
  std::vector<DataSet> batches[2];
  long long first = 0;
  int current = 0;
  bool cancelled = false;
  PoolResult computed;
  try {
    cancelled = !draw(batches[0], 0, static_cast<std::size_t>(std::min<long long>(total, batch_size)));
    while (!cancelled) {
      std::vector<DataSet>& batch = batches[current];
      pool.Start(batch.size(), [&](int w, std::size_t b) { return compute(workers[w], batch[b]); });
      // The next batch is drawn while this one computes.
      const long long next = first + static_cast<long long>(batch.size());
      const auto next_count = static_cast<std::size_t>(std::min<long long>(total - next, batch_size));
      if (next_count > 0 && !draw(batches[1 - current], next, next_count)) {
        pool.Cancel();
        pool.Wait();
        cancelled = true;
        break;
      }
      computed = pool.Wait(watch);
      if (computed.outcome != PoolOutcome::kFinished) break;
      store(batch);
      if (next_count == 0) break;
      first = next;
      current = 1 - current;
    }
  } catch (const std::bad_alloc&) {
    pool.Cancel();
    pool.Wait();
    result.message = "Not enough memory to go on with the simulation. No results were kept.";
    return result;
  }
  result.engine_calls = engine_calls();
  if (cancelled || computed.outcome == PoolOutcome::kCancelled) {
    result.outcome = SimulationOutcome::kCancelled;
    return result;  // the tables and files of this run go with their owners
  }
  if (computed.outcome == PoolOutcome::kFailed) {
    if (!computed.message.empty())
      result.message = "The simulation stopped. " + computed.message + " No results were kept.";
    else
      result.message = EngineFailure(batches[current][computed.failed_item].code);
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
    if (!result.raw_written && result.unwritable_path.empty()) result.unwritable_path = request.raw_path;
  }
  if (genotype_file.IsOpen()) {
    result.genotypes_written = genotype_file.Commit();
    if (!result.genotypes_written && result.unwritable_path.empty()) result.unwritable_path = request.genotype_path;
  }
  result.outcome = SimulationOutcome::kFinished;
  return result;
}
