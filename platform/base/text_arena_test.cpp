#include "platform/base/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wf {
namespace {

std::string_view write(TextArena& arena, const std::string& text, std::size_t expected = 0) {
  text.copy(arena.room(text.size(), expected), text.size());
  return arena.keep(text.size());
}

// Texts kept stay where they are, whole, however many blocks come after.
TEST(TextArenaTest, KeptTextsStayPutAcrossNewBlocks) {
  TextArena arena;
  std::vector<std::pair<std::string, std::string_view>> kept;
  for (int i = 0; i < 5000; ++i) {
    std::string text = "text " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), 'x');
    kept.emplace_back(text, write(arena, text));
  }
  // One larger than any block so far.
  const std::string large(arena.capacity() + 1, 'L');
  kept.emplace_back(large, write(arena, large));
  for (const auto& [text, view] : kept) ASSERT_EQ(view, text);
  EXPECT_GT(arena.capacity(), 5000u * 150);
}

// Only what is kept of a room counts: the rest is room for the next text.
// A block is made as large as the bytes said to be coming.
TEST(TextArenaTest, RoomIsTakenOnlyAsKeptAndBlocksTakeWhatIsExpected) {
  TextArena arena;
  char* first = arena.room(100);
  EXPECT_EQ(arena.keep(10).data(), first);
  EXPECT_EQ(arena.room(100), first + 10);
  EXPECT_EQ(arena.capacity(), TextArena::firstBlock);

  TextArena expecting;
  write(expecting, "a", 3 * TextArena::largestBlock);
  EXPECT_EQ(expecting.capacity(), 3 * TextArena::largestBlock);
  EXPECT_EQ(write(expecting, std::string(TextArena::largestBlock, 'b')).size(), TextArena::largestBlock);
  EXPECT_EQ(expecting.capacity(), 3 * TextArena::largestBlock) << "still room in the first block";
}

}  // namespace
}  // namespace wf
