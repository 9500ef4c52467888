#pragma once
// The worker pool of the program's long computations. A run hands items 0 .. count-1 to a number
// of worker threads, each item to one worker, in input order to whichever worker is free; a caller
// that writes each item's result to the item's own slot gets the results in input order, so every
// thread count gives the same answer. State a worker needs for itself (an engine, scratch tables)
// is made once per worker by a factory on that worker's thread (PerWorker) and serves every later
// item and run of the pool. The threads are started at the first run that needs them and kept
// until the pool goes, each serving one worker: a worker's state stays with one thread, and so
// does the memory it takes (two threads working on memory taken by each other's allocators
// slow each other down).
//
// The calling thread watches: it reports progress and asks whether to stop, in one place
// (PoolWatch). A run stops through one atomic flag, which the workers look at before each item (a
// long item may look at it too, Stopping, or hand it to what it runs, StopFlag). An item that
// fails, or any exception in a worker (std::bad_alloc included), stops the run and comes back as a
// failure with a message; nothing escapes a thread. A run that did not finish leaves its caller to keep nothing of it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

enum class PoolOutcome { kFinished, kCancelled, kFailed };

struct PoolResult {
  static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);
  PoolOutcome outcome = PoolOutcome::kFinished;
  std::string message;               // why it failed ("" when an item only reported false)
  std::size_t failed_item = kNoItem; // the first failed item in input order
};

// What the calling thread does while the workers run.
struct PoolWatch {
  // Called on the calling thread about every `interval`, and once more when the workers have
  // stopped, with the units finished so far (each item counts its weight, 1 by default). True
  // stops the run, which then counts as cancelled even when every item had finished; it is not
  // called again after that, nor at all once the pool is cancelled.
  std::function<bool(long long done)> poll;
  std::chrono::milliseconds interval{20};
};

class WorkerPool {
 public:
  // work(worker, item): false marks the item failed and stops the run.
  using Work = std::function<bool(int worker, std::size_t item)>;
  using Weight = std::function<long long(std::size_t item)>;

  // threads <= 0: one per processor.
  explicit WorkerPool(int threads = 0);
  ~WorkerPool();  // stops and joins a run still going
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Threads() const { return threads_; }

  // Start, then Wait.
  PoolResult Run(std::size_t count, Work work, const PoolWatch& watch = {}, Weight weight = {});
  // Sets min(threads, count) workers on the items and returns at once, so that the calling
  // thread can prepare the next items meanwhile. Every Start is followed by one Wait.
  void Start(std::size_t count, Work work, Weight weight = {});
  // Watches until every worker has stopped and tells how the run ended.
  PoolResult Wait(const PoolWatch& watch = {});

  // Thread-safe. The run going on, and every later one, stops before its workers' next items and
  // is reported cancelled: a cancelled pool stays cancelled.
  void Cancel() { stop_ = cancel_ = true; }
  bool CancelRequested() const { return cancel_.load(); }
  // True once the run should stop (cancelled or failed): for items long enough to look.
  bool Stopping() const { return stop_.load(std::memory_order_relaxed); }
  // The flag Stopping reads, for an item that hands it to a computation looking at it by itself
  // (a likelihood engine's stop). Raised only while a run is stopping, lowered when the next starts
  // (unless the pool is cancelled); it lives as long as the pool.
  const std::atomic<bool>& StopFlag() const { return stop_; }

 private:
  // A thread's life: it waits for a run, works on it when it is one of the run's workers, and
  // waits for the next, until the pool goes.
  void Serve(int worker);
  void Worker(int worker);
  void Fail(std::size_t item, std::string message);
  // Blocks until every worker of the run has stopped.
  void AwaitIdle();

  int threads_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> stop_{false};
  // The run.
  std::size_t count_ = 0;
  Work work_;
  Weight weight_;
  std::atomic<std::size_t> next_{0};
  std::atomic<long long> done_{0};
  std::vector<std::jthread> workers_;  // kept from the first run on
  std::mutex mutex_;  // guards running_, the failure, and the run's number, workers and closing
  std::condition_variable ended_;
  std::condition_variable begun_;  // a run was set, or the pool is going
  unsigned long long generation_ = 0;  // number of runs set so far
  int active_ = 0;                     // workers of the current run: 0 .. active_-1
  bool closing_ = false;
  int running_ = 0;
  PoolResult failure_;
  bool started_ = false;
};

// One state per worker of a pool, made by `make(worker)` on the worker's own thread at its first
// item and kept for that worker's items in the pool's later runs (one thread at a time uses it). A
// factory that cannot make its state throws; the run then fails with the exception's message.
template <class State>
class PerWorker {
 public:
  using Factory = std::function<std::unique_ptr<State>(int worker)>;
  PerWorker(const WorkerPool& pool, Factory make)
      : make_(std::move(make)), states_(static_cast<std::size_t>(pool.Threads())) {}

  // Called by worker `worker` only.
  State& operator[](int worker) {
    std::unique_ptr<State>& state = states_[static_cast<std::size_t>(worker)];
    if (!state) {
      state = make_(worker);
      if (!state) throw std::runtime_error("A worker could not prepare its work.");
    }
    return *state;
  }
  // The states made so far, for the calling thread after a run.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& state : states_)
      if (state) fn(*state);
  }

 private:
  Factory make_;
  std::vector<std::unique_ptr<State>> states_;
};

// Runs work(worker, item) -> R for every item; `out` receives the results in input order when the
// run finished and is left as it was otherwise.
template <class R>
PoolResult MapInOrder(WorkerPool& pool, std::size_t count, const std::function<R(int, std::size_t)>& work,
                      std::vector<R>& out, const PoolWatch& watch = {}) {
  std::vector<R> results(count);
  const PoolResult result = pool.Run(
      count,
      [&](int worker, std::size_t item) {
        results[item] = work(worker, item);
        return true;
      },
      watch);
  if (result.outcome == PoolOutcome::kFinished) out = std::move(results);
  return result;
}
