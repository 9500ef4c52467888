#include "core/runtime/worker_pool.h"

#include <algorithm>
#include <exception>
#include <new>

namespace {

constexpr char kOutOfMemory[] = "Not enough memory to finish the computation.";
constexpr char kUnknownError[] = "The computation stopped on an unexpected error.";
constexpr char kNoThread[] = "No worker thread could be started.";

}  // namespace

WorkerPool::WorkerPool(int threads)
    : threads_(threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {}

WorkerPool::~WorkerPool() {
  if (started_) {
    stop_ = true;
    AwaitIdle();
  }
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  begun_.notify_all();
  workers_.clear();  // joins
}

void WorkerPool::AwaitIdle() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return running_ == 0; });
}

void WorkerPool::Serve(int worker) {
  unsigned long long seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      begun_.wait(lock, [&] { return closing_ || generation_ != seen; });
      if (closing_) return;
      seen = generation_;
      if (worker >= active_) continue;
    }
    Worker(worker);
  }
}

PoolResult WorkerPool::Run(std::size_t count, Work work, const PoolWatch& watch, Weight weight) {
  Start(count, std::move(work), std::move(weight));
  return Wait(watch);
}

void WorkerPool::Start(std::size_t count, Work work, Weight weight) {
  count_ = count;
  work_ = std::move(work);
  weight_ = std::move(weight);
  next_ = 0;
  done_ = 0;
  failure_ = PoolResult{};
  stop_ = cancel_.load();
  started_ = true;
  const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(threads_), count);
  while (workers_.size() < wanted) {
    const int w = static_cast<int>(workers_.size());
    try {
      workers_.reserve(wanted);
      workers_.emplace_back([this, w] { Serve(w); });
    } catch (...) {  // the system refused a thread: the ones started do the work
      break;
    }
  }
  const int workers = static_cast<int>(std::min(wanted, workers_.size()));
  {
    std::lock_guard lock(mutex_);
    if (workers == 0 && wanted > 0) {
      failure_.outcome = PoolOutcome::kFailed;
      failure_.message = kNoThread;
    }
    active_ = workers;
    running_ = workers;
    ++generation_;
  }
  begun_.notify_all();
}

PoolResult WorkerPool::Wait(const PoolWatch& watch) {
  if (!started_) return {};
  try {
    for (;;) {
      bool ended = false;
      {
        std::unique_lock lock(mutex_);
        const auto idle = [this] { return running_ == 0; };
        if (watch.poll) {
          ended = ended_.wait_for(lock, watch.interval, idle);
        } else {
          ended_.wait(lock, idle);
          ended = true;
        }
      }
      // Once the run is cancelled nobody is asked again.
      if (watch.poll && !cancel_ && watch.poll(done_.load())) Cancel();
      if (ended) break;
    }
  } catch (...) {  // the watch itself failed: stop the workers before handing it on
    Cancel();
    AwaitIdle();
    started_ = false;
    work_ = nullptr;
    weight_ = nullptr;
    throw;
  }
  // Every worker has returned from the run (the threads wait for the next).
  started_ = false;
  work_ = nullptr;
  weight_ = nullptr;
  if (cancel_) return {PoolOutcome::kCancelled, {}, PoolResult::kNoItem};
  return failure_;
}

void WorkerPool::Fail(std::size_t item, std::string message) {
  stop_ = true;
  std::lock_guard lock(mutex_);
  // The first item in input order speaks, whichever worker got there first.
  if (failure_.outcome == PoolOutcome::kFailed && failure_.failed_item <= item) return;
  failure_.outcome = PoolOutcome::kFailed;
  failure_.failed_item = item;
  failure_.message = std::move(message);
}

void WorkerPool::Worker(int worker) {
  for (;;) {
    if (stop_.load(std::memory_order_relaxed)) break;
    const std::size_t item = next_.fetch_add(1);
    if (item >= count_) break;
    try {
      if (!work_(worker, item)) {
        Fail(item, {});
        break;
      }
      done_.fetch_add(weight_ ? weight_(item) : 1, std::memory_order_relaxed);
    } catch (const std::bad_alloc&) {
      Fail(item, kOutOfMemory);
      break;
    } catch (const std::exception& e) {
      Fail(item, e.what()[0] != '\0' ? e.what() : kUnknownError);
      break;
    } catch (...) {
      Fail(item, kUnknownError);
      break;
    }
  }
  std::lock_guard lock(mutex_);
  if (--running_ == 0) ended_.notify_all();
}
