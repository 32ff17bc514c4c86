#pragma once
// What a benchmark reads of its own memory: the bytes resident now, after
// the allocator handed back what it held free, so that what a measured
// object keeps shows as the difference of two readings.
#include <cstddef>

namespace wf::bench {

std::size_t residentBytes();

}  // namespace wf::bench
