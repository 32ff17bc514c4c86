#pragma once
// The road from the desktop's calendars to the menu, as the application
// core wires it: the Evolution Data Server store, the meetings store over
// it (refreshed at start and whenever the calendars change), the meeting
// settings, and the menu's meetings section built from the store. Time is
// Tuesday 11 March 2025, 09:00 in Berlin, on a virtual main queue.
#include <memory>

#include "app/meetings/calendar_meeting_store.h"
#include "app/meetings/meetings_settings.h"
#include "app/meetings/meetings_store.h"
#include "app/menu/meetings_section_provider.h"
#include "platform/base/calendar.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/linux/eds_calendar_store.h"
#include "tests/support/eds_test_session.h"
#include "tests/support/zoned_dates.h"

namespace wf::test {

inline TimeZone berlin() { return zone("Europe/Berlin"); }
inline Date inBerlin(int year, int month, int day, int hour = 0, int minute = 0) {
  return at(berlin(), year, month, day, hour, minute);
}

struct MeetingsRoad {
  EdsTestSession session;
  ManualScheduler scheduler{inBerlin(2025, 3, 11, 9, 0)};
  InMemoryUserDefaults defaults;
  MeetingsSettings settings{defaults};
  std::unique_ptr<EdsCalendarStore> calendars;
  std::unique_ptr<CalendarMeetingStore> adapter;
  std::unique_ptr<MeetingsStore> meetings;
  Subscription refreshOnChange;

  void start() {
    EdsCalendarStore::Options options;
    options.serviceWaitSeconds = 1e6;
    options.currentTimeZone = [] { return berlin(); };
    calendars = std::make_unique<EdsCalendarStore>(scheduler, options);
    adapter = std::make_unique<CalendarMeetingStore>(
        CalendarMeetingStore::Services{*calendars, scheduler, [] { return berlin(); }});
    meetings = std::make_unique<MeetingsStore>(
        MeetingsStore::Services{*adapter, settings, Calendar::gregorian(berlin()), scheduler});
    refreshOnChange = calendars->onStoreChanged([this] { meetings->refresh(scheduler.now()); });
    meetings->refresh(scheduler.now());
  }

  bool pumpUntil(const std::function<bool()>& done) { return EdsTestSession::pumpUntil(scheduler, done); }

  MeetingsSectionProvider menu() const {
    return MeetingsSectionProvider(meetings->access(), meetings->meetings(), meetings->notedKeys(), scheduler.now(),
                                   Calendar::gregorian(berlin()));
  }
};

}  // namespace wf::test
