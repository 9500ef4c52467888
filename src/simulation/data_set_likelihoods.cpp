#include "simulation/data_set_likelihoods.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/engine/engine.h"
#include "core/engine/engine_copy.h"
#include "core/project/project_data.h"
#include "simulation/identity_likelihood.h"
#include "simulation/simulated_likelihood.h"

// What one worker computes with: its copy of the case engine and the scratch of the likelihood and
// of the identity correction.
struct DataSetLikelihoods::Worker {
  EnginePtr engine;
  std::unique_ptr<SimulatedLikelihood> likelihood;
  std::unique_ptr<IdentityCorrection> identity;
};

namespace {

constexpr double kBatchBytes = 16.0 * 1024 * 1024;
constexpr std::size_t kMaxBatch = 4096;
constexpr std::size_t kMinBatch = 16;

std::string CodeText(int code) { return " (code " + std::to_string(code) + ")."; }

}  // namespace

DataSetLikelihoods::DataSetLikelihoods(const ProjectData& project, const SimulationPlan& plan,
                                       const kinship_engine& case_engine, std::vector<int> engine_index, int threads)
    : project_(project),
      plan_(plan),
      case_engine_(case_engine),
      engine_index_(std::move(engine_index)),
      pool_(threads),
      workers_(pool_, [this](int) {
        auto worker = std::make_unique<Worker>();
        worker->engine = MakeEngine();
        int code = 0;
        engine_copy(&case_engine_, worker->engine.get(), &code);
        if (code != 0) throw std::runtime_error("The likelihood engine could not be copied for a worker" + CodeText(code));
        worker->likelihood = std::make_unique<SimulatedLikelihood>(
            worker->engine.get(), case_engine_.pedigrees.pedigree_count, static_cast<int>(plan_.systems.size()),
            plan_.theta);
        code = worker->likelihood->RemoveCaseTypings(plan_);
        if (code != 0) throw std::runtime_error("The likelihood engine refused to drop the case's typings" + CodeText(code));
        worker->identity = std::make_unique<IdentityCorrection>(project_, plan_);
        return worker;
      }) {}

DataSetLikelihoods::~DataSetLikelihoods() {
  // A batch still in flight (its caller left on an exception) is stopped here, and every worker
  // has returned from it before the workers' state, and the batch its caller made first, go.
  pool_.Cancel();
  pool_.Wait();
}

std::size_t DataSetLikelihoods::BatchSize(const SimulationPlan& plan) {
  int persons = 1;
  for (const SimulatedPedigree& p : plan.pedigrees) persons = std::max(persons, p.persons);
  const double systems = static_cast<double>(plan.systems.size());
  const double pedigrees = static_cast<double>(plan.pedigrees.size());
  const double bytes = 128.0 + persons * systems * (2 * sizeof(int) + 1) + persons + 8.0 * pedigrees * (systems + 1.0);
  return std::clamp(static_cast<std::size_t>(kBatchBytes / bytes), kMinBatch, kMaxBatch);
}

void DataSetLikelihoods::Start(std::vector<DrawnDataSet>& batch) {
  pool_.Start(batch.size(), [this, &batch](int w, std::size_t b) { return Compute(workers_[w], batch[b]); });
}

PoolResult DataSetLikelihoods::Wait(const PoolWatch& watch) { return pool_.Wait(watch); }

bool DataSetLikelihoods::Compute(Worker& worker, DrawnDataSet& set) const {
  set.code = worker.likelihood->EnterTypings(plan_, set.genotypes);
  if (set.code == 0) set.code = worker.likelihood->Compute(plan_, set.genotypes);
  if (set.code != 0) return false;
  const std::vector<double>& values = worker.likelihood->Values();
  const std::size_t pedigrees = plan_.pedigrees.size();
  const std::size_t systems = plan_.systems.size();
  set.by_list.resize(pedigrees * systems);
  for (std::size_t j = 0; j < pedigrees; ++j)
    for (std::size_t i = 0; i < systems; ++i)
      set.by_list[j * systems + i] = values[static_cast<std::size_t>(engine_index_[j]) * systems + i];
  worker.identity->Apply(plan_, set.genotypes, set.by_list);
  // The warm-up pass draws and computes like every other but stores nothing.
  if (set.pass == 0) return true;
  set.row.assign(pedigrees, 0.0);
  for (std::size_t j = 0; j < pedigrees; ++j)
    for (std::size_t i = 0; i < systems; ++i)
      if (plan_.systems[i].included) set.row[j] += std::log(set.by_list[j * systems + i]);
  return true;
}

std::string DataSetLikelihoods::FailureMessage(const PoolResult& result, const std::vector<DrawnDataSet>& batch) {
  if (!result.message.empty()) return "The simulation stopped. " + result.message + " No results were kept.";
  const int code = result.failed_item < batch.size() ? batch[result.failed_item].code : 0;
  return "The simulation stopped: the likelihood engine refused a simulated data set (code " + std::to_string(code) +
         "). No results were kept.";
}

long DataSetLikelihoods::EngineCalls() const {
  long calls = 0;
  workers_.ForEach([&](const Worker& w) { calls += w.likelihood->EngineCalls(); });
  return calls;
}
