#include "platform/base/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace wf {

namespace {
constexpr std::uintptr_t largePage = std::uintptr_t{2} << 20;
}

LargePageSpan largePagesWithin(char* data, std::size_t size) {
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const auto begin = (at + largePage - 1) & ~(largePage - 1);
  const auto end = (at + size) & ~(largePage - 1);
  if (end <= begin) return {};
  return {data + (begin - at), data + (end - at)};
}

void adviseLargePages(char* data, std::size_t size) {
  if (size < 2 * largePage) return;
  const LargePageSpan pages = largePagesWithin(data, size);
  if (pages.end == pages.begin) return;
  ::madvise(pages.begin, static_cast<std::size_t>(pages.end - pages.begin), MADV_HUGEPAGE);
}

}  // namespace wf
