#pragma once
// The user's calendars as the system keeps them: the permission to read
// events, the calendars with their accounts, the events of a date range
// (recurring events expanded into their occurrences) and a notification when
// anything in the store changed.
//
// Calls are made on the main thread. The answer to an access request may
// arrive on any thread; whoever asked moves it to the main queue. The
// store-changed notification is delivered on the main thread.
//
// A store may answer from a copy it keeps up to date in the background: its
// first answers can then be empty or partial, and the store-changed
// notification follows once more is known.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.h"
#include "platform/base/published.h"
#include "platform/base/shared_value.h"

namespace wf {

// The permission to read events, in the system's own terms. A desktop
// without a permission to ask for (Linux) knows only notDetermined (not
// looked yet), fullAccess (its calendar service answers with calendars) and
// unavailable (no calendar service answers, or it lists no calendar);
// asking for access there looks for the service again.
enum class CalendarAuthorization { notDetermined, restricted, denied, fullAccess, writeOnly, unavailable };

struct CalendarInfo {
  std::string identifier;
  std::string title;
  // The title of the account the calendar belongs to; none when it has none.
  std::optional<std::string> sourceTitle;
  friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
};

// Someone invited to an event, or its organiser.
struct CalendarParticipant {
  std::optional<std::string> name;
  // The participant's address as an absolute string, usually
  // "mailto:someone@example.com".
  std::optional<std::string> url;
  friend bool operator==(const CalendarParticipant&, const CalendarParticipant&) = default;
};

// What an event says about itself, the same in each of its occurrences.
struct CalendarEventDetails {
  // The identifier the event has in every copy of the calendar (the
  // invitation's UID); none when the store has none.
  std::optional<std::string> externalIdentifier;
  // The identifier of the event in this store; none when it has none.
  std::optional<std::string> eventIdentifier;
  std::optional<std::string> title;
  std::optional<std::string> location;
  std::optional<std::string> notes;
  // The event's own address as an absolute string.
  std::optional<std::string> url;
  std::optional<CalendarParticipant> organizer;
  std::vector<CalendarParticipant> attendees;
  friend bool operator==(const CalendarEventDetails&, const CalendarEventDetails&) = default;
};

// One occurrence of an event. The occurrences of a recurring event share
// their details and differ in their times.
struct CalendarEvent {
  // Shared rather than copied: notes or a list of attendees can be large,
  // and a series has many occurrences.
  SharedValue<CalendarEventDetails> details;
  std::string calendarIdentifier;
  // The title of the event's calendar.
  std::string calendarTitle;
  Date start;
  Date end;
  // All-day events start at midnight of their first day in the zone the
  // store is shown in and end one second before the midnight that follows
  // their last day.
  bool isAllDay = false;
  friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// Whether an occurrence belongs to the range [start, end): it overlaps it,
// or, having no duration, starts inside it.
inline bool occursWithin(Date eventStart, Date eventEnd, Date start, Date end) {
  return eventStart == eventEnd ? (eventStart >= start && eventStart < end) : (eventStart < end && eventEnd > start);
}

class CalendarStore {
 public:
  virtual ~CalendarStore() = default;

  virtual CalendarAuthorization authorizationStatus() const = 0;

  // Asks the user for full access to events. `completion` receives whether
  // access was granted, on a thread of the store's choosing; it is called
  // exactly once.
  virtual void requestFullAccess(std::function<void(bool granted)> completion) = 0;

  // Every calendar that holds events, in the store's order.
  virtual std::vector<CalendarInfo> calendars() const = 0;

  // The calendar with this identifier; none when no calendar has it (any
  // more).
  virtual std::optional<CalendarInfo> calendar(std::string_view identifier) const = 0;

  // The occurrences in the given calendars that overlap [start, end), in the
  // store's order (not sorted). Unknown identifiers are ignored.
  virtual std::vector<CalendarEvent> events(Date start, Date end,
                                            const std::vector<std::string>& calendarIdentifiers) const = 0;

  // Calendars or events changed, here or in another program.
  virtual Subscription onStoreChanged(std::function<void()> handler) = 0;
};

}  // namespace wf
