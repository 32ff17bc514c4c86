#pragma once
// Conventions for failures: typed error values whose description() is the
// user-readable text, returned through std::expected.
#include <cstring>
#include <expected>
#include <string>
#include <utility>

namespace wf {

// A failed system call; its text is the C library's text for the number.
struct SystemError {
  int code = 0;
  std::string description() const { return std::strerror(code); }
  friend bool operator==(const SystemError&, const SystemError&) = default;
};

// Passes a failure on to the caller unchanged; the one way to write it:
//   auto json = parseJson(bytes);
//   if (!json) return propagate(json);
// The error converts to the caller's error type where that type accepts it.
template <class T, class E>
std::unexpected<E> propagate(std::expected<T, E>& failed) {
  return std::unexpected(std::move(failed).error());
}

}  // namespace wf
