#include "app/core/app_route.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(AppRoute, AddressesOfOurSchemeNameTheirRoute) {
  struct Case {
    const char* address;
    std::optional<AppRoute> route;
  };
  const Case cases[] = {
      {"wrenfold://notebook", AppRoute::notebook},
      {"wrenfold://settings", AppRoute::settings},
      {"WRENFOLD://Settings", AppRoute::settings},
      {"Wrenfold://NOTEBOOK/", AppRoute::notebook},
      {"wrenfold://notebook/some/path?query=1#fragment", AppRoute::notebook},
      {"wrenfold://user:secret@settings:8080/x", AppRoute::settings},
      {"wrenfold:notebook", std::nullopt},
      {"wrenfold://", std::nullopt},
      {"wrenfold:///notebook", std::nullopt},
      {"wrenfold://meetings", std::nullopt},
      {"wrenfold://notebooks", std::nullopt},
      {"https://notebook", std::nullopt},
      {"wrenfoldx://notebook", std::nullopt},
      {"notebook", std::nullopt},
      {"", std::nullopt},
      {"wrenfold://note book", std::nullopt},
      {"wrenfold://notebook\n", std::nullopt},
      {"://notebook", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(parseAppRoute(c.address), c.route);
  }
}

}  // namespace
}  // namespace wf
