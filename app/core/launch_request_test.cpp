/*
 * Checks the JSON form of a launch request and the choice of an address from the arguments.
 */
#include "app/core/launch_request.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(LaunchRequest, RoundTripsAndRefusesOtherBytes) {
  // Both shapes are needed, since encode leaves the member out when there is no address.
  for (const LaunchRequest& request : {LaunchRequest{}, LaunchRequest{"wrenfold://notebook"}}) {
    auto decoded = LaunchRequest::decode(request.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, request);
  }
  EXPECT_EQ(LaunchRequest{}.encode(), "{}");
  // The refusals come from different checks: hello does not parse, [] is not an object, and 3 is
  // not a string.
  for (const char* other : {"", "[]", "{\"address\":3}", "hello"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(LaunchRequest::decode(other));
  }
}

TEST(LaunchRequest, TheAddressIsTheFirstArgumentOfOurScheme) {
  struct Case {
    const char* name;
    std::vector<const char*> arguments;
    std::optional<std::string> address;
  };
  const std::vector<Case> cases = {
      {"none", {"wrenfold"}, std::nullopt},
      {"an address", {"wrenfold", "wrenfold://notebook"}, "wrenfold://notebook"},
      {"after Qt's options", {"wrenfold", "-platform", "offscreen", "WRENFOLD://settings"}, "WRENFOLD://settings"},
      {"another scheme", {"wrenfold", "https://example.com"}, std::nullopt},
      {"the first of two", {"wrenfold", "wrenfold://settings", "wrenfold://notebook"}, "wrenfold://settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char*> argv;
    // fromArguments takes argv as main does but only reads it, so casting away const is harmless.
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    EXPECT_EQ(LaunchRequest::fromArguments(static_cast<int>(argv.size()), argv.data()).address, c.address);
  }
}

}  // namespace
}  // namespace wf
