#pragma once
// The meetings store's view of the system's calendars: permission, the
// calendars sorted by account and title, and events turned into meetings.
// It keeps nothing but the calendar store it was given.
#include <functional>
#include <memory>

#include "app/meetings/meeting_event_store.h"
#include "platform/base/time_zone.h"
#include "platform/calendar.h"
#include "platform/main_queue.h"

namespace wf {

class CalendarMeetingStore final : public MeetingEventStore {
 public:
  struct Services {
    // Outlives this object.
    CalendarStore& store;
    // Where the answer to an access request is delivered.
    MainQueue& mainQueue;
    // The zone current at the moment events are read: it decides each
    // meeting's date key, so a change of zone moves keys at the next read.
    std::function<TimeZone()> currentTimeZone = [] { return TimeZone::current(); };
  };

  explicit CalendarMeetingStore(Services services);
  CalendarMeetingStore(const CalendarMeetingStore&) = delete;
  CalendarMeetingStore& operator=(const CalendarMeetingStore&) = delete;

  // fullAccess is granted and notDetermined stays so; restricted, denied
  // and write-only access all count as denied; a store without a calendar
  // service is unavailable.
  CalendarAccess access() const override;
  // Whatever the user answers, the completion runs on the main queue with
  // the access read again then; denied when this object has gone by then.
  void requestAccess(std::function<void(CalendarAccess)> completion) override;
  std::vector<MeetingCalendar> calendars() const override;
  // Identifiers that name no calendar any more are skipped; with none left
  // the store is not asked at all.
  std::vector<Meeting> events(Date start, Date end, const std::vector<std::string>& calendarIDs) const override;

  static CalendarAccess accessFor(CalendarAuthorization status);

 private:
  struct Shared {
    CalendarStore& store;
  };
  Services services_;
  // What a pending access request holds weakly.
  std::shared_ptr<Shared> shared_;
};

}  // namespace wf
