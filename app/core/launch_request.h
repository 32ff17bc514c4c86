#pragma once
// What a second launch asks of the running instance: to come forward, and,
// when it was started with one, to open an address of ours. Sent as one
// small JSON object over the instance's private socket:
//   {}                                  come forward
//   {"address":"wrenfold://notebook"}   open the address
#include <optional>
#include <string>
#include <string_view>

namespace wf {

struct LaunchRequest {
  std::optional<std::string> address;

  std::string encode() const;
  // None for bytes that are not such an object (another program's).
  static std::optional<LaunchRequest> decode(std::string_view bytes);

  // The address among the program's arguments (after the program name): the
  // first one of the "wrenfold" scheme (in any case). Every other argument
  // is left to Qt.
  static LaunchRequest fromArguments(int argc, char** argv);

  friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

}  // namespace wf
