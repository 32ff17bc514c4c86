#include "platform/base/mapped_block.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/support/memory_mappings.h"

namespace wf {
namespace {

// Whether this kernel can follow large-page advice at all (it refuses the
// advice when it cannot).
bool kernelHasLargePages() { return ::access("/sys/kernel/mm/transparent_hugepage", F_OK) == 0; }

// A block is its own mapping, written end to end, and only a large one
// asks for large pages; the mapping goes with its owner.
TEST(MappedBlock, IsItsOwnMappingAdvisedOnlyWhenLarge) {
  struct Case {
    const char* name;
    std::size_t size;
    const char* advice;
  };
  const Case cases[] = {
      {"a small block", std::size_t{64} << 10, ""},
      {"just under two large pages", MappedBlock::largePagesFrom - 4096, ""},
      {"two large pages", MappedBlock::largePagesFrom, "hg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MappedBlock block(c.size);
    ASSERT_EQ(block.size(), c.size);
    std::fill_n(block.data(), block.size(), 'x');
    const auto mapping = test::mappingHolding(block.data());
    ASSERT_TRUE(mapping);
    EXPECT_TRUE(mapping->name.empty()) << mapping->name;
    if (kernelHasLargePages() || *c.advice == '\0') {
      EXPECT_EQ(mapping->largePageAdvice(), c.advice);
    }

    const char* data = block.data();
    MappedBlock moved = std::move(block);
    EXPECT_EQ(moved.data(), data);
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(block.size(), 0u);
    moved = MappedBlock();
    EXPECT_FALSE(test::mappingHolding(data)) << "unmapped with its owner";
  }
}

}  // namespace
}  // namespace wf
