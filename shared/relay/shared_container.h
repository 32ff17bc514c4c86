#pragma once
// Where the relay and the application meet: the app group's container and
// the socket file inside it. Both sides derive it from the same Paths (HOME
// alone), so a relay started with a minimal environment finds the socket the
// application made.
#include <string>

#include "platform/base/paths.h"

namespace wf {

inline constexpr const char* relaySocketFileName = "mcp.sock";

// The app group's container folder. Creates nothing.
std::string sharedContainerPath(const Paths& paths);

// The container with "mcp.sock" appended.
std::string relaySocketPath(const Paths& paths);

}  // namespace wf
