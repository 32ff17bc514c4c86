#pragma once
// Many texts made at once and kept together (a notebook's folded search
// texts), written one after another into blocks that never move: one
// allocation for thousands of texts instead of one each, in blocks of our
// own mapping (platform/base/mapped_block.h), the large ones on large pages
// where the system allows, so that writing them costs about what copying
// their bytes does. Nothing is freed before the arena is.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/base/mapped_block.h"

namespace wf {

class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // Room to write `bytes` into, valid until the next call. A block too full
  // for it is left for a new one as large as `expected` (the bytes about to
  // be written, these included, when known) or else twice as large as the
  // last, so that a great many texts take few blocks; never smaller than
  // firstBlock, and never larger than largestBlock unless `bytes` alone is.
  char* room(std::size_t bytes, std::size_t expected = 0);
  // Keeps the first `bytes` (at most the room asked for) of the last room:
  // they stay where they are for as long as the arena.
  std::string_view keep(std::size_t bytes);

  // Bytes of the blocks made so far.
  std::size_t capacity() const;

  // A block for a few texts: small enough that a notebook of a few notes
  // keeps little room it never uses.
  static constexpr std::size_t firstBlock = std::size_t{64} << 10;
  // A notebook of 100,000 notes folds into a few blocks of this size, while
  // what a block may leave unwritten (the end of a fold, a text that does
  // not fit) stays a small part of what the notebook itself takes.
  static constexpr std::size_t largestBlock = std::size_t{16} << 20;

 private:
  std::vector<MappedBlock> blocks_;
  std::size_t used_ = 0;
};

}  // namespace wf
