#pragma once
// The mappings of this process as the kernel describes them
// (/proc/self/smaps): for tests of what is asked of the memory itself, such
// as large pages, which no return value tells.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf::test {

struct MemoryMapping {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  // "[heap]", a file's path, or empty for memory mapped without a name.
  std::string name;
  // The kernel's two-letter flags ("hg": large pages asked for, "nh": refused).
  std::vector<std::string> flags;

  bool holds(const void* address) const;
  bool hasFlag(std::string_view flag) const;
  // "hg", "nh", or empty where the mapping carries neither.
  std::string largePageAdvice() const;
};

std::vector<MemoryMapping> memoryMappings();

// The mapping that holds `address`, if any does.
std::optional<MemoryMapping> mappingHolding(const void* address);

}  // namespace wf::test
