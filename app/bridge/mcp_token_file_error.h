#pragma once
// Why a connection's token file could not be made: the system error of
// making the private tokens folder or of creating, writing, flushing or
// closing the file. description() is the text the user sees.
#include <string>

namespace wf {

struct MCPTokenFileError {
  // The C error number of the call that failed.
  int code = 0;

  // The C library's text for `code`.
  std::string description() const;

  friend bool operator==(const MCPTokenFileError&, const MCPTokenFileError&) = default;
};

}  // namespace wf
