#include "platform/base/paths.h"

#include <gtest/gtest.h>

#include <map>

namespace wf {
namespace {

Paths pathsFor(std::map<std::string, std::string> env) {
  return Paths::fromEnvironment([env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

TEST(Paths, ContainerComesFromHomeAloneWhileXdgMovesConfigAndData) {
  auto plain = pathsFor({{"HOME", "/home/ada"}});
  auto xdg = pathsFor({{"HOME", "/home/ada/"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}});
  EXPECT_EQ(plain.groupContainer(), "/home/ada/.local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app");
  EXPECT_EQ(xdg.groupContainer(), plain.groupContainer());
  EXPECT_EQ(plain.standardDefaultsFile(), "/home/ada/.config/wrenfold/com.wrenfold.app.plist");
  EXPECT_EQ(xdg.standardDefaultsFile(), "/cfg/wrenfold/com.wrenfold.app.plist");
  EXPECT_EQ(plain.applicationSupport(), "/home/ada/.local/share");
  EXPECT_EQ(xdg.applicationSupport(), "/data");
  EXPECT_EQ(plain.suiteDefaultsFile(),
            "/home/ada/.local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app/"
            "Q7ZT4MVX2R.com.wrenfold.app.plist");
  EXPECT_EQ(plain.groupContainer("group.com.wrenfold.app"),
            "/home/ada/.local/share/group-containers/group.com.wrenfold.app");
}

TEST(Paths, RelativeXdgValuesAreIgnored) {
  auto paths = pathsFor({{"HOME", "/h"}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_DATA_HOME", ""}, {"XDG_RUNTIME_DIR", "run"}});
  EXPECT_EQ(paths.configHome(), "/h/.config");
  EXPECT_EQ(paths.applicationSupport(), "/h/.local/share");
  EXPECT_EQ(paths.runtimeDirectory(), std::nullopt);
}

TEST(Paths, RuntimeDirectoryOnlyWhenTheSessionHasOne) {
  EXPECT_EQ(pathsFor({{"HOME", "/h"}}).runtimeDirectory(), std::nullopt);
  EXPECT_EQ(pathsFor({{"HOME", "/h"}, {"XDG_RUNTIME_DIR", "/run/user/1000/"}}).runtimeDirectory(),
            "/run/user/1000");
}

}  // namespace
}  // namespace wf
