#include "app/meetings/meetings_store.h"

#include <algorithm>

#include "platform/base/text.h"

namespace wf {

MeetingsStore::MeetingsStore(Services services) : services_(std::move(services)) {}

void MeetingsStore::refresh(Date now) {
  auto& eventStore = services_.eventStore;
  access_.set(eventStore.access());
  if (*access_ != CalendarAccess::granted) {
    calendars_.set({});
    meetings_.set(MeetingList());
    return;
  }
  calendars_.set(eventStore.calendars());

  const auto& excluded = *services_.settings.excludedCalendarIDs;
  std::vector<std::string> included;
  for (const auto& calendar : *calendars_) {
    if (!excluded.contains(calendar.id)) included.push_back(calendar.id);
  }
  if (included.empty()) {
    meetings_.set(MeetingList());
    return;
  }
  const Date start = services_.calendar.startOfDay(now);
  const int days = *services_.settings.daysAhead + 1;
  const auto end = services_.calendar.addingDays(start, days);
  meetings_.set(end ? MeetingList(eventStore.events(start, *end, included)) : MeetingList());
}

void MeetingsStore::requestAccess() {
  // The answer is read again by the refresh.
  services_.eventStore.requestAccess(lifetime_.guard([this](CalendarAccess) { refresh(services_.clock.now()); }));
}

std::optional<Meeting> MeetingsStore::meetingForKey(std::string_view key) const {
  const auto& list = meetings();
  auto found = std::find_if(list.begin(), list.end(), [&](const Meeting& m) { return canonicallyEqual(m.dedupKey, key); });
  if (found == list.end()) return std::nullopt;
  return *found;
}

}  // namespace wf
