/*
 * Gives out writing room at the end of the newest block and moves used_ on only by what is kept,
 * so a later room may overwrite the rest.
 */
#include "platform/base/text_arena.h"

#include <algorithm>

namespace wf {

char* TextArena::room(std::size_t bytes, std::size_t expected) {
  // The subtraction cannot wrap as long as keep takes at most the room given.
  if (blocks_.empty() || blocks_.back().size() - used_ < bytes) {
    const std::size_t wanted = expected != 0 ? expected : blocks_.empty() ? firstBlock : blocks_.back().size() * 2;
    // Fresh pages, each touched once, when it is first written.
    blocks_.emplace_back(std::max(bytes, std::clamp(wanted, firstBlock, largestBlock)));
    used_ = 0;
  }
  return blocks_.back().data() + used_;
}

std::string_view TextArena::keep(std::size_t bytes) {
  if (blocks_.empty()) return {};
  const char* begin = blocks_.back().data() + used_;
  used_ += bytes;
  return {begin, bytes};
}

std::size_t TextArena::capacity() const {
  std::size_t total = 0;
  for (const MappedBlock& block : blocks_) total += block.size();
  return total;
}

}  // namespace wf
