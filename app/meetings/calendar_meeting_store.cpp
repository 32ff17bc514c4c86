#include "app/meetings/calendar_meeting_store.h"

#include <algorithm>
#include <utility>

namespace wf {

CalendarMeetingStore::CalendarMeetingStore(Services services)
    : services_(std::move(services)), shared_(std::make_shared<Shared>(Shared{services_.store})) {}

CalendarAccess CalendarMeetingStore::accessFor(CalendarAuthorization status) {
  switch (status) {
    case CalendarAuthorization::fullAccess: return CalendarAccess::granted;
    case CalendarAuthorization::notDetermined: return CalendarAccess::notDetermined;
    case CalendarAuthorization::restricted:
    case CalendarAuthorization::denied:
    case CalendarAuthorization::writeOnly: return CalendarAccess::denied;
    case CalendarAuthorization::unavailable: return CalendarAccess::unavailable;
  }
  return CalendarAccess::denied;
}

CalendarAccess CalendarMeetingStore::access() const { return accessFor(services_.store.authorizationStatus()); }

void CalendarMeetingStore::requestAccess(std::function<void(CalendarAccess)> completion) {
  std::weak_ptr<Shared> weak = shared_;
  MainQueue& mainQueue = services_.mainQueue;
  services_.store.requestFullAccess([weak, &mainQueue, completion = std::move(completion)](bool) mutable {
    // The answer itself is not trusted: the status read afterwards is.
    mainQueue.async([weak, completion = std::move(completion)] {
      if (auto shared = weak.lock()) {
        completion(accessFor(shared->store.authorizationStatus()));
      } else {
        completion(CalendarAccess::denied);
      }
    });
  });
}

std::vector<MeetingCalendar> CalendarMeetingStore::calendars() const {
  std::vector<MeetingCalendar> result;
  for (auto& calendar : services_.store.calendars()) {
    result.push_back({std::move(calendar.identifier), std::move(calendar.title), calendar.sourceTitle.value_or("")});
  }
  std::stable_sort(result.begin(), result.end(), calendarSortsBefore);
  return result;
}

std::vector<Meeting> CalendarMeetingStore::events(Date start, Date end,
                                                  const std::vector<std::string>& calendarIDs) const {
  std::vector<std::string> existing;
  for (const auto& id : calendarIDs) {
    if (services_.store.calendar(id)) existing.push_back(id);
  }
  if (existing.empty()) return {};
  return meetingsFromEvents(services_.store.events(start, end, existing), services_.currentTimeZone());
}

}  // namespace wf
