/*
 * Reserves one inaccessible mapping, opens its leading pages just long enough to copy the start
 * in, and places the start flush against their end, so that the very next byte faults.
 */
#include "tests/support/prefix_only_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace wf::test {

namespace {

// Rounds up to whole pages: with pages of 4096, 1 becomes 4096, while 0 and 4096 stay as they are.
std::size_t roundedUp(std::size_t size, std::size_t page) { return (size + page - 1) / page * page; }

}  // namespace

PrefixOnlyText::PrefixOnlyText(std::string_view start, std::size_t length) : length_(length) {
  if (length < start.size()) throw std::invalid_argument("PrefixOnlyText: the start is longer than the text");
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // The readable pages end where the start ends; at least one page of no
  // access follows, however short the text.
  const std::size_t readable = roundedUp(start.size(), page);
  // The extra byte keeps a closed page even when nothing follows the start: a start and length of
  // 10 give 4096 + 4096.
  mappingSize_ = readable + roundedUp(length - start.size() + 1, page);
  mapping_ = mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping_ == MAP_FAILED) throw std::runtime_error("PrefixOnlyText: no address space");
  char* base = static_cast<char*>(mapping_);
  if (readable > 0) {
    if (mprotect(base, readable, PROT_READ | PROT_WRITE) != 0) throw std::runtime_error("PrefixOnlyText: mprotect");
    std::memcpy(base + readable - start.size(), start.data(), start.size());
    if (mprotect(base, readable, PROT_READ) != 0) throw std::runtime_error("PrefixOnlyText: mprotect");
  }
  // An empty start has no readable pages, so the text begins at the closed ones.
  text_ = base + readable - start.size();
}

PrefixOnlyText::~PrefixOnlyText() {
  if (mapping_) munmap(mapping_, mappingSize_);
}

}  // namespace wf::test
