#include "shared/relay/shared_container.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(SharedContainer, SocketPathComesFromHomeAlone) {
  auto paths = Paths::fromEnvironment([](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return "/home/ada";
    if (name == "XDG_DATA_HOME") return "/elsewhere/data";
    if (name == "XDG_CONFIG_HOME") return "/elsewhere/config";
    return std::nullopt;
  });
  EXPECT_EQ(sharedContainerPath(paths), "/home/ada/.local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app");
  EXPECT_EQ(relaySocketPath(paths), "/home/ada/.local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app/mcp.sock");
}

}  // namespace
}  // namespace wf
