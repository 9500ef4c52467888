#include "core/runtime/page_block.h"

#include <cstdint>
#include <new>
#include <utility>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define GENARIUM_PAGE_BLOCK_MMAP 1
#endif

namespace {

std::uintptr_t RoundUp(std::uintptr_t v, std::uintptr_t to) { return (v + to - 1) / to * to; }

}  // namespace

PageBlock::PageBlock(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
#if GENARIUM_PAGE_BLOCK_MMAP
  if (bytes < kLargePage) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = p;
    size_ = bytes;
    return;
  }
  // Whole large pages on a large-page boundary: map one large page more and give back the ends.
  const std::size_t size = RoundUp(bytes, kLargePage);
  void* p = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = RoundUp(start, kLargePage);
  if (aligned > start) munmap(p, aligned - start);
  const std::uintptr_t tail = start + size + kLargePage - (aligned + size);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  data_ = reinterpret_cast<void*>(aligned);
  size_ = size;
#ifdef MADV_HUGEPAGE
  madvise(data_, size_, MADV_HUGEPAGE);
#endif
#else
  data_ = ::operator new(bytes);
  size_ = bytes;
#endif
}

PageBlock::PageBlock(PageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void PageBlock::Release() noexcept {
  if (data_ == nullptr) return;
#if GENARIUM_PAGE_BLOCK_MMAP
  munmap(data_, size_);
#else
  ::operator delete(data_);
#endif
  data_ = nullptr;
  size_ = 0;
}

void AdviseLargePages(void* data, std::size_t bytes) noexcept {
#if GENARIUM_PAGE_BLOCK_MMAP && defined(MADV_HUGEPAGE)
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = RoundUp(start, PageBlock::kLargePage);
  const std::uintptr_t end = (start + bytes) / PageBlock::kLargePage * PageBlock::kLargePage;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}
