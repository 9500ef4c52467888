// Results gathered by workers in blocks of their own come back in item order: whichever worker did
// an item, in whatever order the items were done, however many blocks an item's results fill and
// with however many other items they share a block.

#include "core/runtime/ordered_results.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/runtime/worker_pool.h"

namespace {

struct Result {
  std::uint32_t item = 0;
  std::uint32_t k = 0;
};

// Item i has (i * 7) % 5 results (none for some), result k of it being {i, k}.
std::uint32_t ResultsOf(std::size_t item) { return static_cast<std::uint32_t>(item * 7 % 5); }

std::vector<Result> Expected(std::size_t items) {
  std::vector<Result> out;
  for (std::size_t i = 0; i < items; ++i)
    for (std::uint32_t k = 0; k < ResultsOf(i); ++k) out.push_back({static_cast<std::uint32_t>(i), k});
  return out;
}

void ExpectSame(const std::vector<Result>& got, const std::vector<Result>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t j = 0; j < want.size(); ++j) {
    ASSERT_EQ(got[j].item, want[j].item) << j;
    ASSERT_EQ(got[j].k, want[j].k) << j;
  }
}

TEST(OrderedResultsTest, ItemsDoneInAnyOrderByAnyWorkerComeBackInItemOrder) {
  constexpr std::size_t kItems = 40;
  // Three workers take the items in a scrambled order, with blocks of 3 results.
  OrderedResults<Result> results(3, kItems, 3);
  for (std::size_t step = 0; step < kItems; ++step) {
    const std::size_t item = step * 17 % kItems;
    const int worker = static_cast<int>(step % 3);
    results.Begin(worker, item);
    for (std::uint32_t k = 0; k < ResultsOf(item); ++k)
      results.For(worker).Add({static_cast<std::uint32_t>(item), k});
    results.End(worker, item);
  }
  const std::vector<Result> want = Expected(kItems);
  EXPECT_EQ(results.Total(), want.size());
  ExpectSame(results.Take(), want);
}

TEST(OrderedResultsTest, APoolRunGivesTheSameListOnEveryThreadCountAndBlockSize) {
  constexpr std::size_t kItems = 600;
  const std::vector<Result> want = Expected(kItems);
  for (const int threads : {1, 2, 8}) {
    for (const std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{0}}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, block " << block);
      WorkerPool pool(threads);
      OrderedResults<Result> results = block == 0 ? OrderedResults<Result>(pool.Threads(), kItems)
                                                  : OrderedResults<Result>(pool.Threads(), kItems, block);
      const PoolResult run = pool.Run(kItems, [&](int worker, std::size_t item) {
        results.Begin(worker, item);
        for (std::uint32_t k = 0; k < ResultsOf(item); ++k)
          results.For(worker).Add({static_cast<std::uint32_t>(item), k});
        results.End(worker, item);
        return true;
      });
      ASSERT_EQ(run.outcome, PoolOutcome::kFinished);
      ExpectSame(results.Take(), want);
    }
  }
}

// Blocks grow as a worker writes more (from 64 kB on): items whose results run over several blocks
// of different sizes, two workers taking turns.
TEST(OrderedResultsTest, ItemsRunningOverGrowingBlocksComeBackWhole) {
  constexpr std::size_t kItems = 60;
  constexpr std::uint32_t kPerItem = 5000;
  OrderedResults<Result> results(2, kItems);
  for (std::size_t step = 0; step < kItems; ++step) {
    const std::size_t item = kItems - 1 - step;  // the last item first
    const int worker = static_cast<int>(step % 2);
    results.Begin(worker, item);
    for (std::uint32_t k = 0; k < kPerItem; ++k) results.For(worker).Add({static_cast<std::uint32_t>(item), k});
    results.End(worker, item);
  }
  std::vector<Result> want;
  for (std::size_t i = 0; i < kItems; ++i)
    for (std::uint32_t k = 0; k < kPerItem; ++k) want.push_back({static_cast<std::uint32_t>(i), k});
  EXPECT_EQ(results.Total(), want.size());
  ExpectSame(results.Take(), want);
}

TEST(OrderedResultsTest, NothingGatheredGivesAnEmptyList) {
  OrderedResults<Result> results(4, 10, 2);
  EXPECT_EQ(results.Total(), 0u);
  EXPECT_TRUE(results.Take().empty());
}

}  // namespace
