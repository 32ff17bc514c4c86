#pragma once
// Conventions for failures: typed error values whose description() is the
// user-readable text, returned through std::expected.
#include <cstring>
#include <expected>
#include <string>

namespace wf {

// A failed system call; its text is the C library's text for the number.
struct SystemError {
  int code = 0;
  std::string description() const { return std::strerror(code); }
  friend bool operator==(const SystemError&, const SystemError&) = default;
};

}  // namespace wf
