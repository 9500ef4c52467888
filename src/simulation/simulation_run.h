#pragma once
// A simulation run: every case pedigree in turn is the true one; for it, N data sets are drawn
// (after one discarded warm-up pass, which keeps the random sequence of the program's earlier
// versions), each one's likelihood computed under every pedigree, and the natural log-likelihood
// summed over the included systems is stored in the true pedigree's table, row by row. A data set's
// likelihood under a pedigree is the one Calculate would give for the same typings, identity
// relations included (identity_likelihood.h).
//
// The data sets are drawn on the calling thread, in order, from the one generator seeded with the
// run's seed; their likelihoods are computed on the worker pool, each worker with its own copy of
// the case engine, and stored in order, so every thread count gives the same tables and files.
//
// A run is all or nothing: when it finishes, every pedigree holds its new table and the chosen
// files are in place; when it is cancelled or fails (an engine refusal, a lack of memory, any
// other exception, which becomes the failure's message), every table is as the last finished run
// left it and no file is left. The case engine is only read.

#include <cstdint>
#include <string>

class ProjectData;

// What the run reports to its window and asks of it.
class SimulationProgress {
 public:
  virtual ~SimulationProgress() = default;
  virtual void Begin(int /*maximum*/) {}
  virtual void SetStatus(const std::string& /*text*/) {}
  virtual void Step() {}
  // Asked on the calling thread before each data set is drawn and while the likelihoods are
  // computed; true stops the run.
  virtual bool Cancelled() { return false; }
};

struct SimulationRequest {
  int simulations = 1000;  // N
  std::uint32_t seed = 1234;
  bool raw_file = false;
  std::string raw_path;
  bool genotype_file = false;
  std::string genotype_path;
  int threads = 0;  // the worker pool's threads; 0: one per processor
};

enum class SimulationOutcome { kFinished, kCancelled, kFailed };

struct SimulationResult {
  SimulationOutcome outcome = SimulationOutcome::kFailed;
  std::string message;           // why it failed
  bool raw_written = false;      // the raw data file is in place
  bool genotypes_written = false;
  std::string unwritable_path;   // a chosen file that could not be written ("" when none)
  std::string unwritable_reason; // why, in words
  long engine_calls = 0;
};

SimulationResult RunSimulation(ProjectData& project, const SimulationRequest& request,
                               SimulationProgress* progress = nullptr);

// Empties every case pedigree's table.
void ClearSimulationTables(ProjectData& project);
