#include "app/menu/copied_mark.h"

#include <gtest/gtest.h>

#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

const Uuid entryA = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid entryB = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

TEST(CopiedMark, ANewerCopyMovesTheMarkAndEachExpiryClearsOnlyItsOwnRow) {
  ManualScheduler scheduler;
  int changes = 0;
  CopiedMark mark(scheduler, [&] { ++changes; });
  mark.mark(entryA);
  EXPECT_EQ(mark.entry(), entryA);
  scheduler.advance(1.0);
  mark.mark(entryB);
  EXPECT_EQ(mark.entry(), entryB);
  // A's expiry at 1.5 s leaves B's mark alone.
  scheduler.advance(0.5);
  EXPECT_EQ(mark.entry(), entryB);
  scheduler.advance(0.99);
  EXPECT_EQ(mark.entry(), entryB);
  scheduler.advance(0.01);
  EXPECT_EQ(mark.entry(), std::nullopt);
  EXPECT_EQ(changes, 3);
}

TEST(CopiedMark, CopyingTheSameRowAgainEndsWithTheFirstExpiry) {
  ManualScheduler scheduler;
  CopiedMark mark(scheduler, nullptr);
  mark.mark(entryA);
  scheduler.advance(1.0);
  mark.mark(entryA);
  scheduler.advance(0.5);
  EXPECT_EQ(mark.entry(), std::nullopt);
}

TEST(CopiedMark, AnExpiryAfterTheMenuWentDoesNothing) {
  ManualScheduler scheduler;
  int changes = 0;
  {
    CopiedMark mark(scheduler, [&] { ++changes; });
    mark.mark(entryA);
  }
  scheduler.advance(2);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace wf
