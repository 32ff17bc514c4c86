#pragma once
// Failures of the socket server's system calls. description() is the text
// the user sees.
#include <string>

namespace wf {

class MCPSocketError {
 public:
  enum class Kind { system, pathTooLong };

  // A failed system call, described by the C library's text for `code`.
  static MCPSocketError system(int code) { return MCPSocketError(Kind::system, code); }
  // The socket path does not fit a Unix socket address.
  static MCPSocketError pathTooLong() { return MCPSocketError(Kind::pathTooLong, 0); }

  Kind kind() const { return kind_; }
  // The C error number of `system`; 0 for `pathTooLong`.
  int code() const { return code_; }
  std::string description() const;

  friend bool operator==(const MCPSocketError&, const MCPSocketError&) = default;

 private:
  MCPSocketError(Kind kind, int code) : kind_(kind), code_(code) {}
  Kind kind_;
  int code_;
};

}  // namespace wf
