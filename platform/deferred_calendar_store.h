#pragma once
// A calendar store made after start-up: the desktop's calendars need
// libraries that would take longer to map than the rest of the program's
// start, and a calendar store may answer from a copy it fills in the
// background anyway. Until the real store is made, this one answers as a
// store that has not looked yet (notDetermined, no calendars, no events).
// Once the loop runs, it prepares the store on the global pool (mapping its
// libraries there, so the main thread does not wait for them), then makes it
// on the main queue (at once when access is asked for before then), tells its observers that
// the store changed, and from then on answers from it. When the store
// cannot be made, calendars are unavailable.
//
// Main thread only, like the store it stands for.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/made_on_first_use.h"
#include "platform/base/published.h"
#include "platform/calendar.h"
#include "platform/main_queue.h"
#include "platform/serial_queue.h"

namespace wf {

class DeferredCalendarStore final : public CalendarStore {
 public:
  // Any thread: what can be done before the store is made, such as
  // loading the module that makes it. Its failures are left to `make`.
  using Prepare = std::function<void()>;

  // `mainQueue` and `background` outlive this object.
  DeferredCalendarStore(MainQueue& mainQueue, BackgroundQueues& background, Prepare prepare,
                        MadeOnFirstUse<CalendarStore>::Make make);
  DeferredCalendarStore(const DeferredCalendarStore&) = delete;
  DeferredCalendarStore& operator=(const DeferredCalendarStore&) = delete;

  CalendarAuthorization authorizationStatus() const override;
  void requestFullAccess(std::function<void(bool granted)> completion) override;
  std::vector<CalendarInfo> calendars() const override;
  std::optional<CalendarInfo> calendar(std::string_view identifier) const override;
  std::vector<CalendarEvent> events(Date start, Date end,
                                    const std::vector<std::string>& calendarIdentifiers) const override;
  Subscription onStoreChanged(std::function<void()> handler) override;

 private:
  // Makes the store when that was not tried yet; it or none.
  CalendarStore* made();

  MadeOnFirstUse<CalendarStore> store_;
  ChangeSignal changed_;
  Subscription storeChanges_;
  Lifetime lifetime_;
};

}  // namespace wf
