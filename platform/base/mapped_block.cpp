#include "platform/base/mapped_block.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace wf {

MappedBlock::MappedBlock(std::size_t size) {
  if (size == 0) return;
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(mapped);
  size_ = size;
  // Only advice: the block works the same without it.
  if (size_ >= largePagesFrom) (void)::madvise(data_, size_, MADV_HUGEPAGE);
}

MappedBlock::~MappedBlock() {
  if (data_) ::munmap(data_, size_);
}

MappedBlock::MappedBlock(MappedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  return *this;
}

}  // namespace wf
