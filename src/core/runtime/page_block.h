#pragma once
// A block of memory taken straight from the system and given back to it when the block goes, so
// that memory released while a large result is put together is free for the rest of that work at
// once (memory handed back to the heap may stay with the process). Pages are only taken up as they
// are first written: a block's unused end costs address space, not memory. A block of a large page
// or more is laid on large-page boundaries and asks for large pages: writing a large result then
// takes one page fault per 2 MB instead of one per 4 kB, which where faults are slow (virtual
// machines) is most of the cost of keeping it.

#include <cstddef>

class PageBlock {
 public:
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;

  PageBlock() = default;
  // At least `bytes` bytes, suitably aligned for any object; throws std::bad_alloc when the
  // system refuses them.
  explicit PageBlock(std::size_t bytes);
  ~PageBlock() { Release(); }
  PageBlock(PageBlock&& other) noexcept;
  PageBlock& operator=(PageBlock&& other) noexcept;
  PageBlock(const PageBlock&) = delete;
  PageBlock& operator=(const PageBlock&) = delete;

  void* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // Gives the memory back now; the block is empty afterwards.
  void Release() noexcept;

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// Asks for large pages over the whole large pages that [data, data + bytes) covers, memory not yet
// written that the caller owns (a large vector's reserved storage); a hint, which changes nothing
// where the system does not take it.
void AdviseLargePages(void* data, std::size_t bytes) noexcept;
