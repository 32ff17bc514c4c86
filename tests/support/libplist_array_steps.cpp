/*
 * Adds to one process-wide atomic counter, then passes each wrapped call on with its arguments
 * unchanged.
 */
#include "tests/support/libplist_array_steps.h"

#include <plist/plist.h>

#include <atomic>

namespace {

std::atomic<std::uint64_t> steps{0};

}  // namespace

extern "C" {

// The linker's --wrap binds these __real_ names to the library's own functions.
plist_t __real_plist_array_get_item(plist_t node, uint32_t n);
void __real_plist_array_next_item(plist_t node, plist_array_iter iter, plist_t* item);

plist_t __wrap_plist_array_get_item(plist_t node, uint32_t n) {
  // Position 4 adds 5. Widening before the addition keeps the largest uint32_t from wrapping to 0.
  steps.fetch_add(std::uint64_t{n} + 1, std::memory_order_relaxed);
  return __real_plist_array_get_item(node, n);
}

void __wrap_plist_array_next_item(plist_t node, plist_array_iter iter, plist_t* item) {
  steps.fetch_add(1, std::memory_order_relaxed);
  __real_plist_array_next_item(node, iter, item);
}

}  // extern "C"

namespace wf::test {

std::uint64_t libplistArraySteps() { return steps.load(std::memory_order_relaxed); }

}  // namespace wf::test
