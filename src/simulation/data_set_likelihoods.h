#pragma once
// The likelihoods of drawn data sets, computed on the worker pool: each worker holds its own copy
// of the case engine (without the case's typings) and computes whole data sets, one at a time, so
// a data set's values do not depend on which worker took it or what it took before. A batch is
// started and left to the workers while the caller draws the next one.

#include <cstddef>
#include <string>
#include <vector>

#include "core/runtime/worker_pool.h"
#include "simulation/genotype_simulation.h"
#include "simulation/simulation_plan.h"

class ProjectData;
struct kinship_engine;

// One drawn data set on its way through the workers: its typings, then its likelihoods under
// every pedigree and system (case list order, pedigree j and system i at j * S + i) and, for a
// stored pass, the row of its table: per pedigree the summed natural logs over the included
// systems.
struct DrawnDataSet {
  int pass = 0;
  int truth = 0;  // the true pedigree's position in the case list, 0-based
  SimulatedGenotypes genotypes;
  std::vector<double> by_list;
  std::vector<double> row;
  int code = 0;  // the engine's refusal, 0 when none
};

class DataSetLikelihoods {
 public:
  // engine_index: per case pedigree in list order, its position in the case engine. The project,
  // the plan and the case engine must outlive this object and stay unchanged while it works.
  // threads <= 0: one per processor.
  DataSetLikelihoods(const ProjectData& project, const SimulationPlan& plan, const kinship_engine& case_engine,
                     std::vector<int> engine_index, int threads);
  // Stops a batch still in flight and waits for its workers: a batch must outlive this object.
  ~DataSetLikelihoods();
  DataSetLikelihoods(const DataSetLikelihoods&) = delete;
  DataSetLikelihoods& operator=(const DataSetLikelihoods&) = delete;

  // Data sets per batch: two batches held at a time stay within a few megabytes.
  static std::size_t BatchSize(const SimulationPlan& plan);

  // Starts the batch's likelihoods and returns at once; the batch must not be touched until Wait.
  void Start(std::vector<DrawnDataSet>& batch);
  // Watches until the batch is done (or cancelled, or failed).
  PoolResult Wait(const PoolWatch& watch = {});
  void Cancel() { pool_.Cancel(); }

  // Why the batch failed, as the user is told.
  static std::string FailureMessage(const PoolResult& result, const std::vector<DrawnDataSet>& batch);
  long EngineCalls() const;

 private:
  struct Worker;
  bool Compute(Worker& worker, DrawnDataSet& set) const;

  const ProjectData& project_;
  const SimulationPlan& plan_;
  const kinship_engine& case_engine_;
  std::vector<int> engine_index_;
  WorkerPool pool_;
  PerWorker<Worker> workers_;
};
