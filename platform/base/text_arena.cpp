#include "platform/base/text_arena.h"

#include <algorithm>

#include "platform/base/large_pages.h"

namespace wf {

char* TextArena::room(std::size_t bytes, std::size_t expected) {
  if (blocks_.empty() || blocks_.back().size - used_ < bytes) {
    const std::size_t wanted = expected != 0 ? expected : blocks_.empty() ? firstBlock : blocks_.back().size * 2;
    Block block{nullptr, std::max(bytes, std::clamp(wanted, firstBlock, largestBlock))};
    // Never filled with zeros first: each byte is touched once, when written.
    block.bytes = std::make_unique_for_overwrite<char[]>(block.size);
    adviseLargePages(block.bytes.get(), block.size);
    blocks_.push_back(std::move(block));
    used_ = 0;
  }
  return blocks_.back().bytes.get() + used_;
}

std::string_view TextArena::keep(std::size_t bytes) {
  if (blocks_.empty()) return {};
  const char* begin = blocks_.back().bytes.get() + used_;
  used_ += bytes;
  return {begin, bytes};
}

std::size_t TextArena::capacity() const {
  std::size_t total = 0;
  for (const Block& block : blocks_) total += block.size;
  return total;
}

}  // namespace wf
