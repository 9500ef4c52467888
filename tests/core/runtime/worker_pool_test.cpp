// The worker pool: every item once, results in input order on any thread count, one state per
// worker kept across runs, progress and cancel on the calling thread, and every failure of a
// worker (a refused item, an exception, running out of memory, a factory that cannot make its
// state) coming back as a message with the caller's results untouched.

#include "core/runtime/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreadCounts[] = {1, 2, 8};

TEST(WorkerPoolTest, EveryItemOnceAndResultsInInputOrder) {
  for (const int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    std::vector<std::atomic<int>> runs(1000);
    std::vector<long long> out;
    const std::function<long long(int, std::size_t)> square = [&](int, std::size_t item) {
      runs[item].fetch_add(1);
      return static_cast<long long>(item) * static_cast<long long>(item);
    };
    const PoolResult result = MapInOrder(pool, runs.size(), square, out);
    EXPECT_EQ(result.outcome, PoolOutcome::kFinished);
    ASSERT_EQ(out.size(), runs.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i], static_cast<long long>(i * i));
      EXPECT_EQ(runs[i].load(), 1);
    }
    // No items: nothing runs, the run has finished.
    EXPECT_EQ(pool.Run(0, [](int, std::size_t) { return false; }).outcome, PoolOutcome::kFinished);
  }
}

struct Counter {
  explicit Counter(int w) : worker(w) {}
  int worker;
  std::thread::id thread;  // where it was made
  std::atomic<bool> busy{false};
  long long items = 0;
};

TEST(WorkerPoolTest, EachWorkerMakesItsStateOnceOnItsOwnThreadAndKeepsIt) {
  WorkerPool pool(4);
  std::atomic<int> made{0};
  PerWorker<Counter> states(pool, [&](int worker) {
    made.fetch_add(1);
    auto state = std::make_unique<Counter>(worker);
    state->thread = std::this_thread::get_id();
    return state;
  });
  const auto work = [&](int worker, std::size_t) {
    Counter& state = states[worker];
    EXPECT_EQ(state.worker, worker);
    EXPECT_FALSE(state.busy.exchange(true));  // one thread at a time
    ++state.items;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    state.busy = false;
    return true;
  };
  for (int run = 0; run < 3; ++run) ASSERT_EQ(pool.Run(200, work).outcome, PoolOutcome::kFinished);
  EXPECT_LE(made.load(), 4);
  EXPECT_GE(made.load(), 1);
  long long items = 0;
  states.ForEach([&](const Counter& c) {
    items += c.items;
    EXPECT_NE(c.thread, std::this_thread::get_id());  // made by a worker, not by the caller
  });
  EXPECT_EQ(items, 600);
}

// Runs of growing size bring in more workers; each worker's state is only ever used on the
// thread that made it, run after run, so that its memory stays with that thread. A pool that goes
// while a run is going stops it first.
TEST(WorkerPoolTest, EachStateStaysOnTheThreadThatMadeItAsRunsGrow) {
  WorkerPool pool(4);
  PerWorker<Counter> states(pool, [](int worker) {
    auto state = std::make_unique<Counter>(worker);
    state->thread = std::this_thread::get_id();
    return state;
  });
  std::atomic<int> elsewhere{0};
  const auto work = [&](int worker, std::size_t) {
    Counter& state = states[worker];
    if (state.thread != std::this_thread::get_id()) elsewhere.fetch_add(1);
    ++state.items;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    return true;
  };
  long long expected = 0;
  for (const std::size_t count : {1u, 2u, 200u, 3u, 400u}) {
    ASSERT_EQ(pool.Run(count, work).outcome, PoolOutcome::kFinished);
    expected += static_cast<long long>(count);
  }
  long long items = 0;
  int made = 0;
  states.ForEach([&](const Counter& c) {
    items += c.items;
    ++made;
  });
  EXPECT_EQ(items, expected);
  EXPECT_GT(made, 1);  // the larger runs had more than the first run's one worker
  EXPECT_EQ(elsewhere.load(), 0);

  std::atomic<long long> started{0};
  {
    WorkerPool going(4);
    going.Start(100000, [&](int, std::size_t) {
      started.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      return true;
    });
    while (started.load() == 0) std::this_thread::yield();
  }  // stops the run and joins its threads
  const long long after = started.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(started.load(), after);
  EXPECT_LT(after, 100000);
}

TEST(WorkerPoolTest, ProgressIsReportedOnTheCallingThreadWithTheItemsWeights) {
  for (const int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<long long> seen;
    std::atomic<bool> polled{false};
    PoolWatch watch;
    watch.interval = std::chrono::milliseconds(1);
    watch.poll = [&](long long done) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      seen.push_back(done);
      polled = true;
      return false;
    };
    // The first item waits for a poll, so that one falls inside the run however busy the machine.
    const auto slow = [&](int, std::size_t item) {
      if (item == 0)
        while (!polled) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      return true;
    };
    // Item i weighs i + 1: the units of 100 items are 5050.
    const PoolResult result = pool.Run(100, slow, watch, [](std::size_t item) { return static_cast<long long>(item) + 1; });
    EXPECT_EQ(result.outcome, PoolOutcome::kFinished);
    ASSERT_GE(seen.size(), 2u);  // during the run and once at its end
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 5050);
  }
}

TEST(WorkerPoolTest, CancelStopsBeforeTheNextItemsAndTheResultsAreLeftAsTheyWere) {
  for (const int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    std::atomic<int> ran{0};
    const std::function<int(int, std::size_t)> slow = [&](int, std::size_t) {
      ran.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return 1;
    };
    int polls = 0;
    PoolWatch watch;
    watch.interval = std::chrono::milliseconds(2);
    watch.poll = [&](long long) { return ++polls == 2; };
    std::vector<int> out{7, 7};
    const PoolResult result = MapInOrder(pool, 5000, slow, out, watch);
    EXPECT_EQ(result.outcome, PoolOutcome::kCancelled);
    EXPECT_EQ(polls, 2);  // not asked again once it said yes
    EXPECT_LT(ran.load(), 5000);
    EXPECT_EQ(out, (std::vector<int>{7, 7}));
    // A cancelled pool stays cancelled.
    EXPECT_TRUE(pool.CancelRequested());
    ran = 0;
    EXPECT_EQ(MapInOrder(pool, 10, slow, out).outcome, PoolOutcome::kCancelled);
    EXPECT_EQ(ran.load(), 0);
  }
  // Cancel from another thread, as a control's flag would.
  WorkerPool pool(3);
  std::atomic<bool> started{false};
  std::jthread canceller([&] {
    while (!started) std::this_thread::yield();
    pool.Cancel();
  });
  const PoolResult result = pool.Run(100000, [&](int, std::size_t) {
    started = true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return true;
  });
  EXPECT_EQ(result.outcome, PoolOutcome::kCancelled);
}

TEST(WorkerPoolTest, AFailedItemStopsTheRunAndTheFirstInInputOrderIsNamed) {
  for (const int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    std::vector<int> out{1, 2, 3};
    const std::function<int(int, std::size_t)> refuse = [](int, std::size_t item) {
      if (item == 9 || item == 5 || item == 400) throw std::runtime_error("item " + std::to_string(item) + " refused");
      return 0;
    };
    const PoolResult result = MapInOrder(pool, 1000, refuse, out);
    EXPECT_EQ(result.outcome, PoolOutcome::kFailed);
    EXPECT_EQ(result.failed_item, 5u);
    EXPECT_EQ(result.message, "item 5 refused");
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));

    // false from the work: the item is named, with no message of the pool's own.
    const PoolResult refused = WorkerPool(threads).Run(100, [](int, std::size_t item) { return item != 42 && item != 77; });
    EXPECT_EQ(refused.outcome, PoolOutcome::kFailed);
    EXPECT_EQ(refused.failed_item, 42u);
    EXPECT_EQ(refused.message, "");
  }
}

TEST(WorkerPoolTest, RunningOutOfMemoryInAWorkerIsAFailureWithAMessage) {
  for (const int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    const PoolResult result = pool.Run(64, [](int, std::size_t item) {
      if (item == 3) throw std::bad_alloc();
      return true;
    });
    EXPECT_EQ(result.outcome, PoolOutcome::kFailed);
    EXPECT_EQ(result.failed_item, 3u);
    EXPECT_EQ(result.message, "Not enough memory to finish the computation.");

    // Anything thrown that is no exception at all.
    const PoolResult odd = WorkerPool(threads).Run(4, [](int, std::size_t) -> bool { throw 42; });
    EXPECT_EQ(odd.outcome, PoolOutcome::kFailed);
    EXPECT_EQ(odd.message, "The computation stopped on an unexpected error.");
  }
}

TEST(WorkerPoolTest, AStateThatCannotBeMadeFailsTheRun) {
  WorkerPool pool(2);
  PerWorker<Counter> throwing(pool, [](int) -> std::unique_ptr<Counter> {
    throw std::runtime_error("The engine could not be copied.");
  });
  const PoolResult result = pool.Run(10, [&](int w, std::size_t) { return throwing[w].items >= 0; });
  EXPECT_EQ(result.outcome, PoolOutcome::kFailed);
  EXPECT_EQ(result.message, "The engine could not be copied.");

  WorkerPool other(2);
  PerWorker<Counter> empty(other, [](int) { return std::unique_ptr<Counter>(); });
  const PoolResult none = other.Run(10, [&](int w, std::size_t) { return empty[w].items >= 0; });
  EXPECT_EQ(none.outcome, PoolOutcome::kFailed);
  EXPECT_EQ(none.message, "A worker could not prepare its work.");
}

TEST(WorkerPoolTest, AWatchThatThrowsStopsTheWorkersFirst) {
  WorkerPool pool(4);
  std::atomic<int> running{0};
  PoolWatch watch;
  watch.interval = std::chrono::milliseconds(1);
  watch.poll = [](long long) -> bool { throw std::runtime_error("window gone"); };
  EXPECT_THROW(pool.Run(100000,
                        [&](int, std::size_t) {
                          running.fetch_add(1);
                          std::this_thread::sleep_for(std::chrono::microseconds(100));
                          running.fetch_sub(1);
                          return true;
                        },
                        watch),
               std::runtime_error);
  EXPECT_EQ(running.load(), 0);  // every worker has returned
}

}  // namespace
