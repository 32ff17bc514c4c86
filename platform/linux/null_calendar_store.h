#pragma once
// The calendars until a calendar backend exists: access is restricted (no
// store can be asked), so the meetings store lists nothing and a request
// for access is refused at once.
#include "platform/calendar.h"

namespace wf {

class NullCalendarStore final : public CalendarStore {
 public:
  CalendarAuthorization authorizationStatus() const override { return CalendarAuthorization::restricted; }
  void requestFullAccess(std::function<void(bool granted)> completion) override { completion(false); }
  std::vector<CalendarInfo> calendars() const override { return {}; }
  std::optional<CalendarInfo> calendar(std::string_view) const override { return std::nullopt; }
  std::vector<CalendarEvent> events(Date, Date, const std::vector<std::string>&) const override { return {}; }
  Subscription onStoreChanged(std::function<void()>) override { return {}; }
};

}  // namespace wf
