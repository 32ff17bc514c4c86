#pragma once
// A notebook decoded at start makes thousands of small records in memory
// the process has never touched, and where a fresh small page costs much
// (on virtual machines above all) those first touches cost more than the
// decoding itself. While a room lives, the heap hands out its next small
// allocations from large pages instead.
//
// Only advice, built on glibc's published allocation rules: where the
// allocator is another, or will not give the room from its heap, nothing
// changes. What is allocated in the room is ordinary heap memory, freed as
// any other.
#include <cstddef>

namespace wf {

class LargePageHeapRoom {
 public:
  // Room for about `bytes` of allocations, up to the largest block glibc
  // will take from its heap (31 MiB); whatever follows uses small pages as
  // before.
  explicit LargePageHeapRoom(std::size_t bytes);
  ~LargePageHeapRoom();
  LargePageHeapRoom(const LargePageHeapRoom&) = delete;
  LargePageHeapRoom& operator=(const LargePageHeapRoom&) = delete;

 private:
  void* filler_ = nullptr;
};

}  // namespace wf
