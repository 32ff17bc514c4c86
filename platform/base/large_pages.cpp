/*
 * Shrinks a buffer to its whole 2 MiB pages and advises the kernel on those, ignoring failure.
 */
#include "platform/base/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace wf {

void adviseLargePages(char* data, std::size_t size) {
  constexpr std::uintptr_t largePage = std::uintptr_t{2} << 20;
  if (size < 2 * largePage) return;
  // Start rounds up, end down: a buffer from 1 to 6 MiB gives 2 to 6.
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + largePage - 1) & ~(largePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(largePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace wf
