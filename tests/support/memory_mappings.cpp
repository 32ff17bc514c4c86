/*
 * Parses smaps line by line: a range line opens a new record, and the VmFlags line that follows
 * fills in the flags of the last record opened. Each call reads the file again, so a result is a
 * snapshot that later mapping changes do not reach.
 */
#include "tests/support/memory_mappings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace wf::test {

bool MemoryMapping::holds(const void* address) const {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  // The end is exclusive: it is the first address past the mapping and may already belong to the
  // next one.
  return begin <= at && at < end;
}

bool MemoryMapping::hasFlag(std::string_view flag) const { return std::ranges::find(flags, flag) != flags.end(); }

std::string MemoryMapping::largePageAdvice() const {
  std::string advice;
  for (const char* flag : {"hg", "nh"})
    if (hasFlag(flag)) advice += flag;
  return advice;
}

std::vector<MemoryMapping> memoryMappings() {
  std::vector<MemoryMapping> mappings;
  std::ifstream smaps("/proc/self/smaps");
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "VmFlags:") {
      // Calling back() on an empty vector would be undefined.
      if (mappings.empty()) continue;
      for (std::string flag; fields >> flag;) mappings.back().flags.push_back(flag);
      continue;
    }
    // A mapping's own line begins with its range; the lines about it
    // begin with a name and a colon.
    const auto dash = first.find('-');
    if (first.ends_with(':') || dash == std::string::npos) continue;
    MemoryMapping mapping;
    // The range is hexadecimal without a prefix: "1000-3000" gives 0x1000 and 0x3000.
    mapping.begin = std::stoull(first.substr(0, dash), nullptr, 16);
    mapping.end = std::stoull(first.substr(dash + 1), nullptr, 16);
    std::string permissions, offset, device, inode;
    fields >> permissions >> offset >> device >> inode;
    // Takes the rest of the line, so a path with spaces stays whole.
    std::getline(fields >> std::ws, mapping.name);
    mappings.push_back(std::move(mapping));
  }
  return mappings;
}

std::optional<MemoryMapping> mappingHolding(const void* address) {
  for (MemoryMapping& mapping : memoryMappings())
    if (mapping.holds(address)) return std::move(mapping);
  return std::nullopt;
}

}  // namespace wf::test
