#include "app/menu/copied_mark.h"

#include <gtest/gtest.h>

#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

const Uuid kA = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid kB = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

TEST(CopiedMark, ANewerCopyMovesTheMarkAndEachExpiryClearsOnlyItsOwnRow) {
  ManualScheduler scheduler;
  int changes = 0;
  CopiedMark mark(scheduler, [&] { ++changes; });
  mark.mark(kA);
  EXPECT_EQ(mark.entry(), kA);
  scheduler.advance(1.0);
  mark.mark(kB);
  EXPECT_EQ(mark.entry(), kB);
  // A's expiry at 1.5 s leaves B's mark alone.
  scheduler.advance(0.5);
  EXPECT_EQ(mark.entry(), kB);
  scheduler.advance(0.99);
  EXPECT_EQ(mark.entry(), kB);
  scheduler.advance(0.01);
  EXPECT_EQ(mark.entry(), std::nullopt);
  EXPECT_EQ(changes, 3);
}

TEST(CopiedMark, CopyingTheSameRowAgainEndsWithTheFirstExpiry) {
  ManualScheduler scheduler;
  CopiedMark mark(scheduler, nullptr);
  mark.mark(kA);
  scheduler.advance(1.0);
  mark.mark(kA);
  scheduler.advance(0.5);
  EXPECT_EQ(mark.entry(), std::nullopt);
}

TEST(CopiedMark, AnExpiryAfterTheMenuWentDoesNothing) {
  ManualScheduler scheduler;
  int changes = 0;
  {
    CopiedMark mark(scheduler, [&] { ++changes; });
    mark.mark(kA);
  }
  scheduler.advance(2);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace wf
