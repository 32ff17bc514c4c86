#pragma once
// Which meeting is next and how long until it starts: shared by the menu's
// meeting rows (the countdown after the next one) and by Caret's status text
// beside the menu-bar icon, so the two never disagree.
#include <optional>
#include <string>
#include <vector>

#include "app/meetings/meeting.h"
#include "platform/base/date.h"

namespace wf {

// How far ahead a meeting counts as next: an hour.
inline constexpr double nextMeetingHorizon = 3600;

// The timed meeting that is running or starts within the hour, earliest
// start first, then the smaller title (plain string order), then the
// earlier in the list; none when no meeting qualifies.
std::optional<Meeting> nextUpcomingMeeting(const std::vector<Meeting>& meetings, Date now);

// "now" once the meeting has started, else "in <m> min" with the minutes
// rounded up (61 s is 2 min, 30 s is 1 min).
std::string meetingCountdownLabel(const Meeting& meeting, Date now);

// The text beside Caret in the menu bar: none when not wanted or no meeting
// is next; "now" once it has started; else the minutes rounded up and "m"
// ("12m").
std::optional<std::string> nextMeetingStatusText(bool showsNextMeeting, const std::vector<Meeting>& meetings,
                                                 Date now);

}  // namespace wf
