#include "simulation/simulation_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include <unistd.h>

#include "core/engine/engine.h"
#include "core/project/project_data.h"
#include "simulation/genotype_simulation.h"
#include "simulation/identity_likelihood.h"
#include "simulation/simulated_likelihood.h"
#include "simulation/simulation_files.h"
#include "simulation/simulation_plan.h"

void ClearSimulationTables(ProjectData& project) {
  for (PedigreeRecord& pedigree : project.pedigrees) pedigree.simulation.Clear();
}

namespace {

// Puts the case persons' own typings back into the engine, as the project enters them, whatever
// way the run ends.
class CaseTypingsRestorer {
 public:
  CaseTypingsRestorer(ProjectData& project, const SimulationPlan& plan) : project_(project), plan_(plan) {}
  ~CaseTypingsRestorer() {
    kinship_engine* engine = project_.GetEngine(0);
    const int systems = engine->system_count;
    int position = 0;
    for (const PersonRecord& person : project_.persons) {
      const int engine_person = plan_.engine_persons[static_cast<std::size_t>(position)];
      for (int s = 0; s < systems; ++s) {
        int code = 0;
        engine_remove_genotype(engine, engine->system_ids[static_cast<std::size_t>(s)],
                               engine->person_ids[static_cast<std::size_t>(engine_person)], &code);
      }
      for (const DnaObservation& obs : person.dna) {
        if (obs.allele1 <= 0 || obs.allele2 <= 0) continue;  // no genotype the engine can hold
        int code = 0;
        engine_set_genotype(engine, engine_person, obs.system - 1, obs.allele1 - 1, obs.allele2 - 1, &code);
      }
      ++position;
    }
  }

 private:
  ProjectData& project_;
  const SimulationPlan& plan_;
};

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

}  // namespace

SimulationResult RunSimulation(ProjectData& project, const SimulationRequest& request, SimulationProgress* progress) {
  SimulationProgress quiet;
  if (progress == nullptr) progress = &quiet;
  SimulationResult result;
  ClearSimulationTables(project);  // the old results are stale from here on

  SimulationPlan plan;
  result.message = BuildSimulationPlan(project, plan);
  if (!result.message.empty()) return result;
  kinship_engine* engine = project.GetEngine(0);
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
  const double table_bytes = 8.0 * pedigrees * pedigrees * static_cast<double>(n);
  if (table_bytes > PhysicalMemoryBytes() / 2) {
    result.message = "Not enough memory for " + std::to_string(n) + " simulations of " + std::to_string(pedigrees) +
                     " pedigrees; choose fewer simulations.";
    return result;
  }
  std::vector<std::vector<double>> tables(static_cast<std::size_t>(pedigrees));
  try {
    for (auto& table : tables)
      table.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(pedigrees), 0.0);
  } catch (const std::bad_alloc&) {
    result.message = "Not enough memory for " + std::to_string(n) + " simulations of " + std::to_string(pedigrees) +
                     " pedigrees; choose fewer simulations.";
    return result;
  }

  SimulationOutputFile raw;
  SimulationOutputFile genotype_file;
  if (request.raw_file && !raw.Open(request.raw_path)) result.unwritable_path = request.raw_path;
  if (request.genotype_file && !genotype_file.Open(request.genotype_path) && result.unwritable_path.empty())
    result.unwritable_path = request.genotype_path;

  SimulationRandom random(request.seed);
  SimulationWork work;
  work.Prepare(plan);
  SimulatedGenotypes genotypes;
  SimulatedLikelihood likelihood(engine, engine_pedigrees, systems, plan.theta);
  IdentityCorrection identity(project, plan);
  std::vector<double> by_list(static_cast<std::size_t>(pedigrees) * static_cast<std::size_t>(systems), 0.0);

  progress->SetStatus("Simulating data...");
  if (raw.IsOpen()) WriteRawDataHeader(raw.Stream(), plan, n);
  if (genotype_file.IsOpen()) WriteGenotypeHeader(genotype_file.Stream(), plan);

  {
    CaseTypingsRestorer restorer(project, plan);
    int code = likelihood.RemoveCaseTypings(plan);
    for (int pass = 0; pass <= n && code == 0; ++pass) {
      for (int t = 0; t < pedigrees && code == 0; ++t) {
        if (progress->Cancelled()) {
          result.outcome = SimulationOutcome::kCancelled;
          result.engine_calls = likelihood.EngineCalls();
          return result;  // the tables and files of this run go with their owners
        }
        if (((t + 2) * pass) % 100 == 0) progress->Step();
        const SimulatedPedigree& truth = plan.pedigrees[static_cast<std::size_t>(t)];
        SimulateDataSet(plan, truth, work, genotypes, random);
        if (pass > 0 && genotype_file.IsOpen()) WriteGenotypeRows(genotype_file.Stream(), plan, t, genotypes);
        code = likelihood.EnterTypings(plan, genotypes);
        if (code == 0) code = likelihood.Compute(plan, genotypes);
        if (code != 0) break;
        const std::vector<double>& values = likelihood.Values();
        for (int j = 0; j < pedigrees; ++j)
          for (int i = 0; i < systems; ++i)
            by_list[static_cast<std::size_t>(j * systems + i)] =
                values[static_cast<std::size_t>(engine_index[static_cast<std::size_t>(j)] * systems + i)];
        identity.Apply(plan, genotypes, by_list);
        // The warm-up pass draws and computes like every other but stores nothing.
        if (pass == 0) continue;
        if (raw.IsOpen()) WriteRawDataRows(raw.Stream(), plan, pass, t, genotypes, by_list);
        double* row = tables[static_cast<std::size_t>(t)].data() +
                      static_cast<std::size_t>(pass - 1) * static_cast<std::size_t>(pedigrees);
        for (int j = 0; j < pedigrees; ++j)
          for (int i = 0; i < systems; ++i)
            if (plan.systems[static_cast<std::size_t>(i)].included)
              row[j] += std::log(by_list[static_cast<std::size_t>(j * systems + i)]);
      }
    }
    result.engine_calls = likelihood.EngineCalls();
    if (code != 0) {
      result.message = EngineFailure(code);
      return result;
    }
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
