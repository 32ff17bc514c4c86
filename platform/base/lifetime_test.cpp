#include "platform/base/lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wf {
namespace {

TEST(Lifetime, GuardedWorkRunsOnlyWhileTheOwnerLives) {
  enum class End { stillAlive, ended, destroyed };
  for (End end : {End::stillAlive, End::ended, End::destroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    std::vector<std::string> ran;
    std::function<void(const std::string&)> work;
    {
      std::optional<Lifetime> lifetime(std::in_place);
      work = lifetime->guard([&ran](const std::string& what) { ran.push_back(what); });
      work("before");
      if (end == End::ended) lifetime->end();
      if (end == End::destroyed) lifetime.reset();
      work("after");
    }
    if (end == End::stillAlive) {
      EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    } else {
      EXPECT_EQ(ran, (std::vector<std::string>{"before"}));
    }
  }
}

TEST(Lifetime, TheTokenExpiresWithTheOwner) {
  std::weak_ptr<const void> token;
  {
    Lifetime lifetime;
    token = lifetime.weak();
    EXPECT_FALSE(token.expired());
  }
  EXPECT_TRUE(token.expired());
}

}  // namespace
}  // namespace wf
