#pragma once
// What the application knows about the user's meetings: whether calendar
// access is granted, which calendars exist, the meetings from the start of
// today to the end of the days ahead the settings ask for, and which of
// them already have a note. It never refreshes on its own: the application
// core, the menu and the settings window decide when. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/meetings/meeting.h"
#include "app/meetings/meeting_calendar.h"
#include "app/meetings/meeting_event_store.h"
#include "app/meetings/meetings_settings.h"
#include "platform/base/calendar.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/clock.h"

namespace wf {

class MeetingsStore {
 public:
  struct Services {
    MeetingEventStore& eventStore;
    MeetingsSettings& settings;
    // The user's calendar when the store was made: it decides where days
    // begin.
    Calendar calendar;
    // The current time for the refresh after an access request.
    const Clock& clock;
  };

  // Empty and not determined; reads and asks nothing yet.
  explicit MeetingsStore(Services services);
  MeetingsStore(const MeetingsStore&) = delete;
  MeetingsStore& operator=(const MeetingsStore&) = delete;

  // ---- Published state ----
  CalendarAccess access() const { return *access_; }
  const std::vector<MeetingCalendar>& calendars() const { return *calendars_; }
  const std::vector<Meeting>& meetings() const { return **meetings_; }
  // The same list, for holding on to without a copy.
  const MeetingList& meetingList() const { return *meetings_; }
  // Noted keys (uid, a line feed, date) of the meetings that have a note.
  const std::set<std::string>& notedKeys() const { return *notedKeys_; }

  Subscription observeAccess(std::function<void(const CalendarAccess&)> handler) {
    return access_.subscribe(std::move(handler));
  }
  Subscription observeCalendars(std::function<void(const std::vector<MeetingCalendar>&)> handler) {
    return calendars_.subscribe(std::move(handler));
  }
  Subscription observeMeetings(std::function<void(const MeetingList&)> handler) {
    return meetings_.subscribe(std::move(handler));
  }
  Subscription observeNotedKeys(std::function<void(const std::set<std::string>&)> handler) {
    return notedKeys_.subscribe(std::move(handler));
  }
  // Fires before any published field changes.
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  MeetingsSettings& settings() const { return services_.settings; }
  // Where the store's days begin; the menu reads meeting times in it.
  const Calendar& calendar() const { return services_.calendar; }

  // ---- Operations ----

  // Reads access again (published even when unchanged); with access, the
  // calendars and the meetings of the included calendars from the start of
  // now's day over daysAhead + 1 calendar days; without, empties both.
  void refresh(Date now);
  // Asks for calendar access; once answered, refreshes with the current
  // time if this store still exists.
  void requestAccess();
  // The first meeting with this key.
  std::optional<Meeting> meetingForKey(std::string_view key) const;
  // Set by the application core from a listing of the notes folder.
  void setNotedKeys(std::set<std::string> keys) { notedKeys_.set(std::move(keys)); }

 private:
  Services services_;
  ChangeSignal willChange_;
  Published<CalendarAccess> access_{CalendarAccess::notDetermined, &willChange_};
  Published<std::vector<MeetingCalendar>> calendars_{{}, &willChange_};
  Published<MeetingList> meetings_{{}, &willChange_};
  Published<std::set<std::string>> notedKeys_{{}, &willChange_};
  // What a pending access request holds weakly.
  Lifetime lifetime_;
};

}  // namespace wf
