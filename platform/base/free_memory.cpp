/*
 * Trims the glibc heap, asking for no spare padding at its top.
 */
#include "platform/base/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wf {

void returnFreeMemoryToSystem() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace wf
