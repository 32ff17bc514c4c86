#pragma once
// The desktop's calendars through Evolution Data Server: every calendar the
// desktop knows (local ones, and those of online accounts set up in the
// desktop's settings), with the account each belongs to.
//
// The calls are synchronous and never wait: they answer from a copy kept in
// memory, which the service's live views fill and keep current in the
// background. The first question about a window of time starts loading it
// and is answered with what is known so far; the store-changed notification
// follows once more is known, and after every change a calendar program, a
// sync or another process makes. Notifications are gathered for
// `noticeLatency` and delivered once, on the main queue.
//
// There is no permission to ask for on Linux: the store looks for the
// service when it is made, and access is fullAccess once the service
// answers with at least one calendar, unavailable when it lists none, could
// not be reached, or has not answered within `serviceWaitSeconds` (a late
// answer is still taken). Calendars added or enabled later change it to
// fullAccess. Asking for access looks again when the service could not be
// reached.
//
// Construct, use and destroy on the main thread, whose event loop must
// dispatch GLib's default main context: Qt's event loop does on Linux
// (unless QT_NO_GLIB is set), so the service's answers arrive without a
// thread of our own. Destroying the store abandons whatever is pending.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/time_zone.h"
#include "platform/calendar.h"
#include "platform/main_queue.h"

namespace wf {

class EdsCalendarMirror;

class EdsCalendarStore final : public CalendarStore {
 public:
  struct Options {
    // Changes closer together than this reach observers as one notice.
    double noticeLatency = 0.2;
    // How long the service may take to answer before calendars count as
    // unavailable, and to start and fill the view of a calendar before that
    // calendar counts as failed (see requestFullAccess).
    double serviceWaitSeconds = 15;
    // How long a calendar of an online account may take to come online
    // before it is read from its cache (calendars on this computer open at
    // once). Never 0: the service takes that as no bound at all.
    int connectWaitSeconds = 5;
    // The zone the calendars are shown in: all-day events and floating
    // times are read in it.
    std::function<TimeZone()> currentTimeZone = [] { return TimeZone::current(); };
  };

  // Starts looking for the service. `mainQueue` outlives the store.
  explicit EdsCalendarStore(MainQueue& mainQueue);
  EdsCalendarStore(MainQueue& mainQueue, Options options);
  ~EdsCalendarStore() override;
  EdsCalendarStore(const EdsCalendarStore&) = delete;
  EdsCalendarStore& operator=(const EdsCalendarStore&) = delete;

  CalendarAuthorization authorizationStatus() const override;
  // Looks for the service again when it was not found, and tries again the
  // calendars that failed to open; the completion runs on the main queue.
  void requestFullAccess(std::function<void(bool granted)> completion) override;
  // Enabled calendars, each with the identifier of its source and the name
  // of its account (the source's parent).
  std::vector<CalendarInfo> calendars() const override;
  std::optional<CalendarInfo> calendar(std::string_view identifier) const override;
  std::vector<CalendarEvent> events(Date start, Date end,
                                    const std::vector<std::string>& calendarIdentifiers) const override;
  Subscription onStoreChanged(std::function<void()> handler) override;

 private:
  std::shared_ptr<EdsCalendarMirror> mirror_;
};

}  // namespace wf
