#pragma once
// A text of which only the start may be read: the bytes after it are
// address space that nothing may touch, so a function that reads past the
// start stops the test with a fault at that read. It stands in for a text of
// megabytes that a function should not read whole, and costs what its start
// costs, not its length.
#include <cstddef>
#include <string_view>

namespace wf::test {

class PrefixOnlyText {
 public:
  // A text `length` bytes long that begins with `start`; only `start` can
  // be read.
  PrefixOnlyText(std::string_view start, std::size_t length);
  ~PrefixOnlyText();
  PrefixOnlyText(const PrefixOnlyText&) = delete;
  PrefixOnlyText& operator=(const PrefixOnlyText&) = delete;

  std::string_view view() const { return {text_, length_}; }

 private:
  void* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  const char* text_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace wf::test
