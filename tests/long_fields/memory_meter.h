#pragma once
// What one run of a path costs in memory and counted work, read without a
// clock: the bytes it asks of operator new (our std::string and std::vector
// copies), the most of them alive at once, the most the process holds
// resident meanwhile (Qt's texts and layouts take their memory from malloc
// directly, which only the resident size shows), and the steps code reports
// to a WorkMeter.
//
// The program that links memory_meter.cpp has every operator new counted;
// counting costs two atomic additions, on every thread.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/work_meter.h"

namespace wf::test {

struct MemoryUse {
  // Bytes operator new handed out during the run, freed or not.
  std::size_t allocated = 0;
  // The most bytes of operator new alive at once, over what was alive when
  // the run began.
  std::size_t peakLive = 0;
  // The process's high-water mark of resident memory, over what it held
  // when the run began.
  std::size_t peakResident = 0;
  std::uint64_t steps = 0;

  std::string describe() const;
};

// Measures from construction to stop(). One at a time; runs on the thread
// whose WorkMeter reports count, but bytes are counted on every thread.
class MemoryMeter {
 public:
  // Hands the allocator's free memory back to the system and resets the
  // resident high-water mark, so the run starts from what is really held.
  MemoryMeter();
  MemoryMeter(const MemoryMeter&) = delete;
  MemoryMeter& operator=(const MemoryMeter&) = delete;

  MemoryUse stop();

 private:
  std::size_t startAllocated_;
  std::size_t startLive_;
  std::size_t startResident_;
  WorkMeter steps_;
};

}  // namespace wf::test
