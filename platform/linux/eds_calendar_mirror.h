#pragma once
// What EdsCalendarStore answers from: the service's source registry with
// the enabled calendars and their accounts, one EdsCalendarSource per
// calendar asked about, the access state, and the coalesced change notice.
// GLib main loop (the main thread) only.
#include <libedataserver/libedataserver.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/published.h"
#include "platform/calendar.h"
#include "platform/linux/eds_calendar_source.h"
#include "platform/linux/eds_calendar_store.h"
#include "platform/linux/glib_ref.h"
#include "platform/main_queue.h"

namespace wf {

class EdsCalendarMirror : public std::enable_shared_from_this<EdsCalendarMirror> {
 public:
  // Create with std::make_shared, then start().
  EdsCalendarMirror(MainQueue& mainQueue, EdsCalendarStore::Options options);
  ~EdsCalendarMirror();
  EdsCalendarMirror(const EdsCalendarMirror&) = delete;
  EdsCalendarMirror& operator=(const EdsCalendarMirror&) = delete;

  void start() { probe(); }

  CalendarAuthorization status() const { return status_; }
  void requestAccess(std::function<void(bool granted)> completion);
  std::vector<CalendarInfo> calendars() const;
  std::optional<CalendarInfo> calendar(std::string_view identifier) const;
  std::vector<CalendarEvent> events(Date start, Date end, const std::vector<std::string>& calendarIdentifiers);
  Subscription onChanged(std::function<void()> handler) { return changed_.connect(std::move(handler)); }

 private:
  struct Known {
    CalendarInfo info;
    GRef<ESource> source;
    // Made when the calendar is first asked about.
    std::shared_ptr<EdsCalendarSource> mirror;
  };

  void probe();
  static void registryReady(GObject*, GAsyncResult* result, gpointer token);
  static void sourcesChanged(ESourceRegistry*, ESource* source, gpointer self);
  void readSources();
  // No service answers: access is unavailable, and those who asked are told.
  void becomeUnavailable();
  void settleAccessRequests();
  void noteChange();

  MainQueue& mainQueue_;
  EdsCalendarStore::Options options_;
  GRef<GCancellable> cancellable_;
  GRef<ESourceRegistry> registry_;
  bool probing_ = false;
  WorkItem probeDeadline_;
  CalendarAuthorization status_ = CalendarAuthorization::notDetermined;
  std::vector<std::function<void(bool)>> accessRequests_;
  // Calendars in the registry's order, and by identifier.
  std::vector<std::string> order_;
  std::map<std::string, Known, std::less<>> known_;
  ChangeSignal changed_;
  bool noticePending_ = false;
};

}  // namespace wf
