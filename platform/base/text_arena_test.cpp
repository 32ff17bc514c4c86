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
TEST(TextArenaTest, RoomIsTakenOnlyAsKept) {
  TextArena arena;
  char* first = arena.room(100);
  EXPECT_EQ(arena.keep(10).data(), first);
  EXPECT_EQ(arena.room(100), first + 10);
  EXPECT_EQ(arena.capacity(), TextArena::firstBlock);
}

// A new block is as large as the bytes said to be coming, or twice the
// last when they are not known; never under the first block's size, and
// over the largest block's only for a text that alone is larger.
TEST(TextArenaTest, BlocksTakeWhatIsExpectedUpToTheLargestBlock) {
  constexpr std::size_t largest = TextArena::largestBlock;
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> writes;  // bytes, expected
    std::size_t capacity;
  };
  const Case cases[] = {
      {"the bytes expected", {{1, 3 * TextArena::firstBlock}}, 3 * TextArena::firstBlock},
      {"a few bytes expected", {{1, 10}}, TextArena::firstBlock},
      {"unknown: twice the last", {{TextArena::firstBlock, 0}, {1, 0}}, 3 * TextArena::firstBlock},
      {"more expected than the largest block", {{1, 3 * largest}}, largest},
      {"room left for what is expected", {{1, 3 * largest}, {largest - 1, 3 * largest}}, largest},
      {"a text larger than the largest block", {{largest + 1, 3 * largest}}, largest + 1},
      {"after a text larger than the largest block", {{largest + 1, 0}, {1, 0}}, 2 * largest + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextArena arena;
    for (const auto& [bytes, expected] : c.writes) EXPECT_EQ(write(arena, std::string(bytes, 'x'), expected).size(), bytes);
    EXPECT_EQ(arena.capacity(), c.capacity);
  }
}

}  // namespace
}  // namespace wf
