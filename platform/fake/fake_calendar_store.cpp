#include "platform/fake/fake_calendar_store.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/base/calendar.h"

namespace wf {

CalendarAuthorization FakeCalendarStore::authorizationStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void FakeCalendarStore::requestFullAccess(std::function<void(bool granted)> completion) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(completion));
}

std::vector<CalendarInfo> FakeCalendarStore::calendars() const {
  std::lock_guard lock(mutex_);
  return calendars_;
}

std::optional<CalendarInfo> FakeCalendarStore::calendar(std::string_view identifier) const {
  std::lock_guard lock(mutex_);
  for (const auto& calendar : calendars_) {
    if (calendar.identifier == identifier) return calendar;
  }
  return std::nullopt;
}

std::vector<CalendarEvent> FakeCalendarStore::events(Date start, Date end,
                                                     const std::vector<std::string>& calendarIdentifiers) const {
  std::lock_guard lock(mutex_);
  queries_.push_back({start, end, calendarIdentifiers});
  std::vector<CalendarEvent> found;
  for (const auto& event : events_) {
    if (std::find(calendarIdentifiers.begin(), calendarIdentifiers.end(), event.calendarIdentifier) ==
        calendarIdentifiers.end()) {
      continue;
    }
    auto calendar = std::find_if(calendars_.begin(), calendars_.end(),
                                 [&](const CalendarInfo& c) { return c.identifier == event.calendarIdentifier; });
    if (calendar == calendars_.end()) continue;
    if (!occursWithin(event.start, event.end, start, end)) continue;
    CalendarEvent copy = event;
    copy.calendarTitle = calendar->title;
    found.push_back(std::move(copy));
  }
  return found;
}

Subscription FakeCalendarStore::onStoreChanged(std::function<void()> handler) {
  return changed_.connect(std::move(handler));
}

void FakeCalendarStore::setAuthorization(CalendarAuthorization status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void FakeCalendarStore::setRequestAnswer(CalendarAuthorization answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

std::size_t FakeCalendarStore::pendingAccessRequests() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void FakeCalendarStore::answerAccessRequests() {
  std::vector<std::function<void(bool)>> pending;
  bool granted;
  {
    std::lock_guard lock(mutex_);
    status_ = answer_;
    granted = answer_ == CalendarAuthorization::fullAccess;
    pending.swap(pending_);
  }
  for (auto& completion : pending) completion(granted);
}

void FakeCalendarStore::addCalendar(CalendarInfo calendar) {
  std::lock_guard lock(mutex_);
  calendars_.push_back(std::move(calendar));
}

void FakeCalendarStore::removeCalendar(std::string_view identifier) {
  std::lock_guard lock(mutex_);
  std::erase_if(calendars_, [&](const CalendarInfo& c) { return c.identifier == identifier; });
}

void FakeCalendarStore::addEvent(CalendarEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

void FakeCalendarStore::addDailyOccurrences(const CalendarEvent& first, int count, const TimeZone& zone) {
  const auto calendar = Calendar::gregorian(zone);
  const double duration = first.end.timeIntervalSince(first.start);
  std::lock_guard lock(mutex_);
  for (int day = 0; day < count; ++day) {
    auto start = calendar.addingDays(first.start, day);
    if (!start) throw std::out_of_range("occurrence outside the calendar");
    CalendarEvent occurrence = first;
    occurrence.start = *start;
    occurrence.end = start->adding(duration);
    events_.push_back(std::move(occurrence));
  }
}

CalendarEvent FakeCalendarStore::allDay(CalendarEvent base, int year, int month, int day, int dayCount,
                                        const TimeZone& zone) {
  const auto calendar = Calendar::gregorian(zone);
  auto noon = calendar.date(year, month, day, 12);
  if (!noon) throw std::out_of_range("day outside the calendar");
  base.start = calendar.startOfDay(*noon);
  auto last = calendar.addingDays(*noon, dayCount);
  if (!last) throw std::out_of_range("day outside the calendar");
  base.end = calendar.startOfDay(*last).adding(-1);
  base.isAllDay = true;
  return base;
}

std::vector<CalendarEvent> FakeCalendarStore::storedEvents() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void FakeCalendarStore::setStoredEvents(std::vector<CalendarEvent> events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

void FakeCalendarStore::notifyStoreChanged() { changed_.emit(); }

std::vector<FakeCalendarStore::EventQuery> FakeCalendarStore::eventQueries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

}  // namespace wf
