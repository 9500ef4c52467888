#include "case/pedigree_likelihood_workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

#include "core/engine/engine.h"
#include "core/engine/engine_copy.h"
#include "core/project/project_data.h"
#include "core/runtime/worker_pool.h"

namespace {

struct WorkerEngine {
  EnginePtr engine;
};

}  // namespace

PairRunResult ComputePairLikelihoods(const kinship_engine& engine, double theta, int threads,
                                     const CalculationWatch& watch, std::vector<double>& likelihoods) {
  const int systems = engine.system_count;
  const int pedigrees = engine.pedigrees.pedigree_count;
  const std::size_t pairs = static_cast<std::size_t>(std::max(0, systems)) * static_cast<std::size_t>(std::max(0, pedigrees));
  if (pairs == 0) return {};
  // No more workers than pairs: each worker copies the engine.
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  WorkerPool pool(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), pairs)));
  PerWorker<WorkerEngine> engines(pool, [&engine, &pool](int) {
    auto worker = std::make_unique<WorkerEngine>();
    worker->engine = MakeEngine();
    int code = 0;
    engine_copy(&engine, worker->engine.get(), &code);
    if (code != 0) throw std::runtime_error("The likelihood engine could not be copied for a worker thread.");
    // One pair's sums can run for minutes: the engine looks at the run's stop while it sums, so
    // that Cancel (or another pair's failure) ends them within a moment, not at the next pair.
    engine_set_stop(worker->engine.get(), &pool.StopFlag());
    return worker;
  });

  std::vector<double> values(pairs, std::numeric_limits<double>::quiet_NaN());
  std::atomic<std::size_t> begun{0};
  PoolWatch pool_watch;
  if (watch.poll) {
    pool_watch.interval = std::chrono::milliseconds(std::max(1, watch.interval_ms));
    pool_watch.poll = [&](long long done) {
      const std::size_t pair = begun.load(std::memory_order_relaxed);
      return watch.poll(static_cast<int>(pair / systems), static_cast<int>(pair % systems), done,
                        static_cast<long long>(pairs));
    };
  }
  const PoolResult result = pool.Run(
      pairs,
      [&](int worker, std::size_t pair) {
        begun.store(pair, std::memory_order_relaxed);
        int code = 0;
        double value = std::numeric_limits<double>::quiet_NaN();
        engine_compute_pedigree_system(engines[worker].engine.get(), static_cast<int>(pair / systems),
                                       static_cast<int>(pair % systems), theta, &value, &code);
        // A failed pass is this pair's not-a-number, as in one pass over the case; the others go on.
        // A pass the stop ended (code 6) is not-a-number too: its run is cancelled or failed, and
        // delivers nothing.
        values[pair] = code == 0 ? value : std::numeric_limits<double>::quiet_NaN();
        return true;
      },
      pool_watch);
  switch (result.outcome) {
    case PoolOutcome::kFinished: likelihoods = std::move(values); return {};
    case PoolOutcome::kCancelled: return {PairRunOutcome::kCancelled, {}};
    case PoolOutcome::kFailed: break;
  }
  return {PairRunOutcome::kFailed,
          result.message.empty() ? "The likelihood computation stopped on an unexpected error." : result.message};
}
