#pragma once
// A notebook read and decoded at start fills megabytes of memory the
// process has never touched, and where a fresh small page costs much (on
// virtual machines above all, where even the first read of a page the
// kernel filled costs) those first touches cost more than the work itself.
// While a room lives, the heap hands out its next allocations, large and
// small, from large pages instead.
//
// Only advice, built on glibc's published allocation rules: where the
// allocator is another, or will not give the room from its heap, nothing
// changes. What is allocated in the room is ordinary heap memory, freed as
// any other; once the room goes, the rest of its memory is on small pages
// again, so that memory freed later is given back a small page at a time.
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

  // Whether the heap's top now lies on large pages. Memory taken from the
  // heap elsewhere, out of a block freed before, was touched already.
  bool isReady() const { return size_ != 0; }

 private:
  char* begin_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace wf
