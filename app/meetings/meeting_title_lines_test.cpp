/*
 * Checks that the first and last occurrences of a series get the very same cut title, by comparing
 * the addresses of the returned lines, and that an unrelated meeting gets its own.
 */
#include "app/meetings/meeting_title_lines.h"

#include <gtest/gtest.h>

#include "app/meetings/meeting_test_support.h"
#include "platform/base/text.h"

namespace wf {
namespace {

TEST(MeetingTitleLines, ASeriesTitleIsCutOnceForAllItsOccurrences) {
  test::MinutelyInvitation invitation(test::LongField::title);
  invitation.makeMeetings();
  Meeting other = test::weeklySync();
  MeetingTitleLines lines;
  const std::string& first = lines.of(invitation.meetings.front());
  EXPECT_TRUE(first == lineText(*invitation.details.title));
  EXPECT_EQ(&lines.of(invitation.meetings.back()), &first);
  EXPECT_EQ(lines.of(other), "Weekly sync");
}

}  // namespace
}  // namespace wf
