#include "platform/base/large_page_heap_room.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace wf {

namespace {
// glibc maps a block of its mmap threshold or more on its own, and raises
// that threshold to the size of such a block once it is freed, up to 32 MiB.
constexpr std::size_t largestHeapBlock = std::size_t{31} << 20;
constexpr std::uintptr_t largePage = std::uintptr_t{2} << 20;
constexpr std::size_t smallPage = 4096;
// The block that takes the rest of a heap's first large page, kept.
std::atomic<void*> heapPadding{nullptr};

// A large page is made at a first touch only where no small page stands
// yet. Where some do (memory in use at the room's start; the header glibc
// wrote at the end of a block freed before), the large page is made now,
// from a copy of what is there. Where all do, nothing is left to touch.
void collapseWhereTouched(char* begin, std::size_t size) {
  static_assert(largestHeapBlock % smallPage == 0);
  unsigned char resident[largestHeapBlock / smallPage];
  if (size > largestHeapBlock || ::mincore(begin, size, resident) != 0) return;
  constexpr std::size_t perLargePage = largePage / smallPage;
  for (std::size_t page = 0; page < size / smallPage; page += perLargePage) {
    const unsigned char* states = resident + page;
    const auto touched = static_cast<std::size_t>(
        std::count_if(states, states + perLargePage, [](unsigned char state) { return (state & 1) != 0; }));
    if (touched != 0 && touched != perLargePage) (void)::madvise(begin + page * smallPage, largePage, MADV_COLLAPSE);
  }
}
}  // namespace

LargePageHeapRoom::LargePageHeapRoom(std::size_t bytes) {
#if defined(__GLIBC__)
  // The sizes above are those of x86-64 and of most 64-bit Linux.
  if (::sysconf(_SC_PAGESIZE) != static_cast<long>(smallPage)) return;
  bytes = std::min(bytes, largestHeapBlock);
  // The first try may be mapped on its own, and freeing it teaches glibc to
  // take the next from the top of its heap: memory reserved but untouched
  // except at the block's two edges. Freed, the block joins the heap's top,
  // from which the next allocations are cut in order.
  for (int attempt = 0; attempt < 2; ++attempt) {
    void* block = std::malloc(bytes);
    if (!block) return;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const bool fromHeap = at + bytes <= reinterpret_cast<std::uintptr_t>(::sbrk(0));
    std::free(block);
    if (!fromHeap) continue;
    auto first = at & ~(largePage - 1);
    const auto end = (at + bytes) & ~(largePage - 1);
    if (end <= first + largePage) return;
    if (unsigned char state = 0; ::mincore(reinterpret_cast<void*>(first), smallPage, &state) != 0) {
      if (errno != ENOMEM) return;
      // The heap begins inside the large page the block begins in, so that
      // one cannot be made large: the rest of it is taken by a block kept,
      // untouched, for the life of the process (address space, not memory),
      // and the room begins at the next. This happens once, while the heap
      // is smaller than a large page.
      heapPadding.store(std::malloc(first + largePage - at - 32));
      first += largePage;
    }
    if (::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE) != 0) return;
    begin_ = reinterpret_cast<char*>(first);
    size_ = end - first;
    collapseWhereTouched(begin_, size_);
    return;
  }
#else
  (void)bytes;
#endif
}

LargePageHeapRoom::~LargePageHeapRoom() {
  // What stays free in the room is given back a small page at a time, and
  // no background collapse fills the gaps again.
  if (size_ != 0) (void)::madvise(begin_, size_, MADV_NOHUGEPAGE);
}

}  // namespace wf
