/*
 * Gives the rest of the program the CalendarStore interface while a shared EdsCalendarMirror does
 * the work: construction creates and starts the mirror, and every later call is handed straight to
 * it, so the store holds no calendar state of its own.
 */
#include "platform/linux/eds_calendar_store.h"

#include <utility>

#include "platform/linux/eds_calendar_mirror.h"

namespace wf {

EdsCalendarStore::EdsCalendarStore(MainQueue& mainQueue) : EdsCalendarStore(mainQueue, Options{}) {}

EdsCalendarStore::EdsCalendarStore(MainQueue& mainQueue, Options options)
    : mirror_(std::make_shared<EdsCalendarMirror>(mainQueue, std::move(options))) {
  // Starting is a separate step, so the mirror is fully built and already owned by `mirror_` when
  // its work begins.
  mirror_->start();
}

// Drops the store's reference; the mirror is destroyed with its last shared_ptr owner.
EdsCalendarStore::~EdsCalendarStore() = default;

CalendarAuthorization EdsCalendarStore::authorizationStatus() const { return mirror_->status(); }

void EdsCalendarStore::requestFullAccess(std::function<void(bool granted)> completion) {
  mirror_->requestAccess(std::move(completion));
}

std::vector<CalendarInfo> EdsCalendarStore::calendars() const { return mirror_->calendars(); }

std::optional<CalendarInfo> EdsCalendarStore::calendar(std::string_view identifier) const {
  return mirror_->calendar(identifier);
}

std::vector<CalendarEvent> EdsCalendarStore::events(Date start, Date end,
                                                    const std::vector<std::string>& calendarIdentifiers) const {
  return mirror_->events(start, end, calendarIdentifiers);
}

Subscription EdsCalendarStore::onStoreChanged(std::function<void()> handler) {
  return mirror_->onChanged(std::move(handler));
}

}  // namespace wf
