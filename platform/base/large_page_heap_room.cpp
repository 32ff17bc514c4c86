#include "platform/base/large_page_heap_room.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/base/large_pages.h"

namespace wf {

namespace {
// glibc maps a block of its mmap threshold or more on its own, and raises
// that threshold to the size of such a block once it is freed, up to 32 MiB.
constexpr std::size_t largestHeapBlock = std::size_t{31} << 20;
}  // namespace

LargePageHeapRoom::LargePageHeapRoom(std::size_t bytes) {
#if defined(__GLIBC__)
  bytes = std::min(bytes, largestHeapBlock);
  // The first try may be mapped on its own, and freeing it teaches glibc to
  // take the next from the top of its heap: memory reserved but untouched
  // except at the block's two edges. Advised and freed, the block joins the
  // heap's top, from which the next small allocations are cut in order.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto* block = static_cast<char*>(std::malloc(bytes));
    if (!block) return;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const bool fromHeap = at + bytes <= reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const LargePageSpan pages = largePagesWithin(block, bytes);
    const std::size_t smallPagesFirst = reinterpret_cast<std::uintptr_t>(pages.begin) - at;
    if (fromHeap) adviseLargePages(block, bytes);
    std::free(block);
    if (fromHeap) {
      // The small pages before the first large one are taken by one block
      // held while the room lives, so that what follows begins on large
      // pages; freed after, it serves later allocations as any free block.
      if (pages.begin != pages.end) filler_ = std::malloc(std::max<std::size_t>(smallPagesFirst, 64) - 32);
      return;
    }
  }
#else
  (void)bytes;
#endif
}

LargePageHeapRoom::~LargePageHeapRoom() { std::free(filler_); }

}  // namespace wf
