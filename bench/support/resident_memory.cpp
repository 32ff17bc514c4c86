#include "bench/support/resident_memory.h"

#include <unistd.h>

#include <fstream>

#include "platform/base/free_memory.h"

namespace wf::bench {

std::size_t residentBytes() {
  returnFreeMemoryToSystem();
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0;
  std::size_t resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace wf::bench
