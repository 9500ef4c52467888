#pragma once
// Results that the workers of a pool find item by item, gathered in one pass and handed over in
// item order. Each worker appends to blocks of its own (no lock, and nothing moves once written);
// the results of one item lie one after another in the blocks of the worker that did it. Take puts
// the items together in their order in one vector and gives each block back to the system as
// soon as its results are copied, so that a large list is never held twice over.
//
// The workers of one run: Begin(worker, item), Add through For(worker) any number of times,
// End(worker, item); one worker does an item whole, and each item at most once. The calling thread
// reads Total and calls Take after the run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/runtime/page_block.h"

template <class T>
class OrderedResults {
  static_assert(std::is_trivially_copyable_v<T>, "results are copied as they are");

  struct Span {
    int worker = 0;
    std::uint64_t start = 0;  // position in the worker's results
    std::uint64_t count = 0;
  };

 public:
  // A worker's blocks grow from 64 kB to 4 MB, so that a few results take little memory and many
  // take few blocks, on large pages. Only what is written takes memory.
  static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
  static constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10;
  // What the gatherer keeps per item besides the results.
  static constexpr std::size_t kBytesPerItem = sizeof(Span);

  class Writer {
   public:
    Writer(std::size_t first_block, std::size_t block_size) : first_block_(first_block), block_size_(block_size) {}
    // Appends one result; throws std::bad_alloc when no new block can be had.
    void Add(const T& value) {
      if (at_ == end_) NextBlock();
      std::construct_at(at_++, value);
    }
    // Results written so far.
    std::uint64_t Position() const {
      return blocks_.empty() ? 0 : blocks_.back().start + static_cast<std::uint64_t>(at_ - First(blocks_.back()));
    }

   private:
    friend class OrderedResults;
    struct Block {
      PageBlock memory;
      std::uint64_t start = 0;  // position of its first result
      std::size_t capacity = 0;
    };
    static T* First(const Block& block) { return static_cast<T*>(block.memory.Data()); }
    void NextBlock() {
      const std::size_t capacity =
          blocks_.empty() ? first_block_ : std::min(block_size_, blocks_.back().capacity * 2);
      const std::uint64_t start = Position();
      blocks_.push_back({PageBlock(capacity * sizeof(T)), start, capacity});
      at_ = First(blocks_.back());
      end_ = at_ + capacity;
    }
    // The block that holds position `at`.
    std::size_t BlockOf(std::uint64_t at) const {
      const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), at,
                                          [](std::uint64_t v, const Block& b) { return v < b.start; });
      return static_cast<std::size_t>(after - blocks_.begin()) - 1;
    }

    std::size_t first_block_;
    std::size_t block_size_;
    std::vector<Block> blocks_;
    T* at_ = nullptr;
    T* end_ = nullptr;
  };

  // items: the number of items whose order the results follow; block_size: most results a block
  // holds (the first holds fewer unless block_size is small).
  OrderedResults(int workers, std::size_t items, std::size_t block_size = kBlockBytes / sizeof(T))
      : spans_(items) {
    block_size = std::max<std::size_t>(block_size, 1);
    const std::size_t first = std::clamp<std::size_t>(kFirstBlockBytes / sizeof(T), 1, block_size);
    writers_.reserve(static_cast<std::size_t>(std::max(workers, 1)));
    for (int w = 0; w < std::max(workers, 1); ++w) writers_.emplace_back(first, block_size);
  }

  Writer& For(int worker) { return writers_[static_cast<std::size_t>(worker)]; }
  // The results `worker` writes from Begin to End are item `item`'s.
  void Begin(int worker, std::size_t item) {
    Span& span = spans_[item];
    span.worker = worker;
    span.start = For(worker).Position();
    span.count = 0;
  }
  void End(int worker, std::size_t item) {
    Span& span = spans_[item];
    span.count = For(worker).Position() - span.start;
  }

  // Every result written.
  std::uint64_t Total() const {
    std::uint64_t total = 0;
    for (const Writer& w : writers_) total += w.Position();
    return total;
  }

  // Every item's results in item order; the blocks are given back as they are copied (all of them
  // by the end). Throws std::bad_alloc when the list itself cannot be had; the results stay then.
  std::vector<T> Take() {
    std::vector<T> all;
    all.reserve(static_cast<std::size_t>(Total()));
    AdviseLargePages(all.data(), all.capacity() * sizeof(T));
    // Per worker and block: its results not copied yet.
    std::vector<std::vector<std::uint64_t>> left(writers_.size());
    for (std::size_t w = 0; w < writers_.size(); ++w) {
      const Writer& writer = writers_[w];
      for (std::size_t b = 0; b < writer.blocks_.size(); ++b)
        left[w].push_back((b + 1 < writer.blocks_.size() ? writer.blocks_[b + 1].start : writer.Position()) -
                          writer.blocks_[b].start);
    }
    for (const Span& span : spans_) {
      if (span.count == 0) continue;
      const auto w = static_cast<std::size_t>(span.worker);
      Writer& writer = writers_[w];
      std::size_t block = writer.BlockOf(span.start);
      for (std::uint64_t at = span.start, end = span.start + span.count; at < end; ++block) {
        const typename Writer::Block& b = writer.blocks_[block];
        const std::uint64_t offset = at - b.start;
        const std::uint64_t n = std::min<std::uint64_t>(end - at, b.capacity - offset);
        const T* from = Writer::First(b) + offset;
        all.insert(all.end(), from, from + n);
        at += n;
        if ((left[w][block] -= n) == 0) writer.blocks_[block].memory.Release();
      }
    }
    for (Writer& writer : writers_) {
      writer.blocks_.clear();
      writer.at_ = writer.end_ = nullptr;
    }
    return all;
  }

 private:
  std::vector<Writer> writers_;
  std::vector<Span> spans_;
};
