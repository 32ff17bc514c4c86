#include "platform/base/recently_used.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace wf {
namespace {

using Held = RecentlyUsed<std::string, int>;

std::vector<std::string> heldOf(const Held& held, const std::vector<std::string>& keys) {
  std::vector<std::string> found;
  for (const auto& key : keys)
    if (held.contains(key)) found.push_back(key);
  return found;
}

TEST(RecentlyUsed, BeyondItsCapacityTheLeastRecentlyUsedGoes) {
  Held held(3);
  held.put("a", 1);
  held.put("b", 2);
  held.put("c", 3);
  ASSERT_NE(held.find("a"), nullptr);
  held.put("d", 4);
  EXPECT_EQ(held.size(), 3u);
  EXPECT_EQ(heldOf(held, {"a", "b", "c", "d"}), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(*held.find("a"), 1);
}

TEST(RecentlyUsed, PuttingAKeyAgainReplacesItsValueAndWeight) {
  RecentlyUsed<std::string, std::unique_ptr<int>> held(2);
  held.put("a", std::make_unique<int>(1), 5);
  held.put("b", std::make_unique<int>(2), 1);
  held.put("a", std::make_unique<int>(3), 2);
  EXPECT_EQ(held.size(), 2u);
  EXPECT_EQ(held.weight(), 3u);
  EXPECT_EQ(**held.find("a"), 3);
  // "a" is the most recent now: one more lets "b" go.
  held.put("c", std::make_unique<int>(4), 1);
  EXPECT_EQ(held.find("b"), nullptr);
  EXPECT_NE(held.find("a"), nullptr);
}

TEST(RecentlyUsed, TrimKeepsWhatWasUsedSinceTheLastTrimEvenOverTheBudget) {
  Held held(10);
  held.put("old", 1, 4);
  held.put("older", 2, 4);
  held.put("shown", 3, 4);
  held.trim(100);
  EXPECT_EQ(held.size(), 3u);

  // A frame uses "shown" alone; the others go, least recent first, until
  // the rest fits.
  held.find("shown");
  held.find("old");
  held.trim(8);
  EXPECT_EQ(heldOf(held, {"old", "older", "shown"}), (std::vector<std::string>{"old", "shown"}));
  EXPECT_EQ(held.weight(), 8u);

  // One value heavier than the budget stays while it is used.
  held.put("large", 4, 50);
  held.trim(8);
  EXPECT_EQ(heldOf(held, {"old", "shown", "large"}), (std::vector<std::string>{"large"}));
  EXPECT_EQ(held.weight(), 50u);
  // Unused through the next frame, it goes.
  held.trim(8);
  EXPECT_EQ(held.size(), 0u);
  EXPECT_EQ(held.weight(), 0u);
}

TEST(RecentlyUsed, RefusesACapacityOfNothing) { EXPECT_THROW(Held(0), std::invalid_argument); }

}  // namespace
}  // namespace wf
