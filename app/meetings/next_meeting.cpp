#include "app/meetings/next_meeting.h"

#include <cmath>
#include <cstdint>

#include "platform/base/text.h"

namespace wf {

namespace {

// Whole minutes until `start`, rounded up; only called before the start.
std::int64_t minutesUntil(const Meeting& meeting, Date now) {
  return static_cast<std::int64_t>(std::ceil(meeting.start.timeIntervalSince(now) / 60.0));
}

bool hasStarted(const Meeting& meeting, Date now) { return now >= meeting.start; }

}  // namespace

std::optional<Meeting> nextUpcomingMeeting(const std::vector<Meeting>& meetings, Date now) {
  const Meeting* best = nullptr;
  for (const Meeting& meeting : meetings) {
    if (meeting.isAllDay || !(meeting.end > now)) continue;
    if (meeting.start.timeIntervalSince(now) > nextMeetingHorizon) continue;
    // Strictly better only, so the earlier of two equal candidates stays.
    if (best == nullptr || meeting.start < best->start ||
        (meeting.start == best->start && canonicalLess(*meeting.title, *best->title))) {
      best = &meeting;
    }
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

std::string meetingCountdownLabel(const Meeting& meeting, Date now) {
  if (hasStarted(meeting, now)) return "now";
  return "in " + std::to_string(minutesUntil(meeting, now)) + " min";
}

std::optional<std::string> nextMeetingStatusText(bool showsNextMeeting, const std::vector<Meeting>& meetings,
                                                 Date now) {
  if (!showsNextMeeting) return std::nullopt;
  auto next = nextUpcomingMeeting(meetings, now);
  if (!next) return std::nullopt;
  if (hasStarted(*next, now)) return "now";
  return std::to_string(minutesUntil(*next, now)) + "m";
}

}  // namespace wf
