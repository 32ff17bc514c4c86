#pragma once
// Memory of our own, mapped for one owner and given back whole when it
// goes. A large block asks for large pages (filling fresh memory a small
// page at a time costs far more on some machines than what is written into
// it); whether it gets them is the system's setting. Advice is only ever
// given here: on memory the allocator hands out it would outlive the
// buffer it was given for, and stay on whatever the allocator puts there
// next.
#include <cstddef>

namespace wf {

class MappedBlock {
 public:
  MappedBlock() = default;
  // `size` bytes, zeros until written, each page touched only when first
  // written; std::bad_alloc when the system will not map them.
  explicit MappedBlock(std::size_t size);
  ~MappedBlock();
  MappedBlock(MappedBlock&& other) noexcept;
  MappedBlock& operator=(MappedBlock&& other) noexcept;

  char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // The smallest block that asks for large pages: two of them, so that a
  // whole one lies inside wherever the block is mapped. A smaller block may
  // hold none, and where it holds one, that page could be mostly unwritten.
  static constexpr std::size_t largePagesFrom = std::size_t{4} << 20;

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace wf
