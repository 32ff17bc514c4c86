#include "platform/deferred_calendar_store.h"

#include <utility>

namespace wf {

DeferredCalendarStore::DeferredCalendarStore(MainQueue& mainQueue, BackgroundQueues& background, Prepare prepare,
                                             MadeOnFirstUse<CalendarStore>::Make make)
    : store_("Calendars", std::move(make)) {
  // Not before the loop runs: loading a module holds the dynamic loader's
  // lock, which the start's own loading of Qt's plug-ins would wait for.
  mainQueue.async(lifetime_.guard([this, &mainQueue, &background, prepare = std::move(prepare)] {
    background.asyncGlobal(QualityOfService::utility,
                           [prepare, &mainQueue, makeNow = lifetime_.guard([this] { made(); })] {
                             if (prepare) prepare();
                             mainQueue.async(makeNow);
                           });
  }));
}

CalendarStore* DeferredCalendarStore::made() {
  if (store_.tried()) return store_.ifMade();
  CalendarStore* store = store_.get();
  if (store) storeChanges_ = store->onStoreChanged([this] { changed_.emit(); });
  // Known now: the store's first answers, or that there are no calendars.
  changed_.emit();
  return store;
}

CalendarAuthorization DeferredCalendarStore::authorizationStatus() const {
  if (!store_.tried()) return CalendarAuthorization::notDetermined;
  const CalendarStore* store = store_.ifMade();
  return store ? store->authorizationStatus() : CalendarAuthorization::unavailable;
}

void DeferredCalendarStore::requestFullAccess(std::function<void(bool granted)> completion) {
  if (CalendarStore* store = made()) {
    store->requestFullAccess(std::move(completion));
    return;
  }
  completion(false);
}

std::vector<CalendarInfo> DeferredCalendarStore::calendars() const {
  const CalendarStore* store = store_.ifMade();
  return store ? store->calendars() : std::vector<CalendarInfo>{};
}

std::optional<CalendarInfo> DeferredCalendarStore::calendar(std::string_view identifier) const {
  const CalendarStore* store = store_.ifMade();
  return store ? store->calendar(identifier) : std::nullopt;
}

std::vector<CalendarEvent> DeferredCalendarStore::events(Date start, Date end,
                                                         const std::vector<std::string>& calendarIdentifiers) const {
  const CalendarStore* store = store_.ifMade();
  return store ? store->events(start, end, calendarIdentifiers) : std::vector<CalendarEvent>{};
}

Subscription DeferredCalendarStore::onStoreChanged(std::function<void()> handler) {
  return changed_.connect(std::move(handler));
}

}  // namespace wf
