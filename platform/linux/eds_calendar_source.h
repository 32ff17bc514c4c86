#pragma once
// One calendar of the desktop's calendar service, mirrored for a window of
// time: the client is connected in the background (an online calendar is
// given a bounded time to come online, else it opens from its cache; one on
// this computer opens at once), a
// live view of the window keeps every event of it, and the occurrences of
// the window are expanded whenever an event changes. A new window is loaded
// beside the old one and replaces it once complete, so answers never mix
// half a load with the old one.
//
// The view asks for everything that occurs in the window and for every
// recurring event and changed occurrence within a year of it: an occurrence
// moved out of the window must still hide the slot it left.
//
// A view is started on one of GLib's worker threads, as libecal's own
// asynchronous calls are made: starting it waits for the service's answer
// (up to GDBus's 25 seconds), which a stopped or swamped service never
// gives in time. A view the service has not started and filled within
// `viewWaitSeconds` is given up, and the calendar counts as failed (see
// retry()).
//
// GLib main loop only: whatever the service reports is handled there, and
// `onChange` runs there.
#include <libecal/libecal.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/sip_hash.h"
#include "platform/base/time_zone.h"
#include "platform/calendar.h"
#include "platform/linux/eds_series_expander.h"
#include "platform/linux/eds_zone_cache.h"
#include "platform/linux/glib_ref.h"
#include "platform/main_queue.h"

namespace wf {

class EdsCalendarSource : public std::enable_shared_from_this<EdsCalendarSource> {
 public:
  struct Options {
    // How long an online calendar may take to come online before it is
    // opened from its cache.
    int connectWaitSeconds = 5;
    // How long the service may take to start and fill a view.
    double viewWaitSeconds = 15;
    std::function<TimeZone()> currentTimeZone;
  };

  // `onChange` runs whenever the occurrences this calendar answers with may
  // have changed; the bound on a view is kept on `mainQueue`, which outlives
  // the source. Create with std::make_shared.
  EdsCalendarSource(ESource* source, MainQueue& mainQueue, Options options, std::function<void()> onChange);
  ~EdsCalendarSource();
  EdsCalendarSource(const EdsCalendarSource&) = delete;
  EdsCalendarSource& operator=(const EdsCalendarSource&) = delete;

  // Starts loading [start, end) unless it is loaded or loading already, or
  // the calendar failed to open.
  void cover(Date start, Date end);
  // The loaded occurrences that overlap [start, end), by start, then title.
  std::vector<CalendarEvent> occurrences(Date start, Date end);
  // Whether [start, end) is loaded.
  bool covers(Date start, Date end) const;
  // Forgets a failure, so the next cover() tries again.
  void retry() { failed_ = false; }

 private:
  struct Load {
    Date start;
    Date end;
    GRef<ECalClientView> view;
    // By UID: text from outside, hashed under the process's key.
    std::unordered_map<std::string, EdsSeries, KeyedTextHash, std::equal_to<>> series;
  };

  bool isOnThisComputer() const;
  void connect();
  static void connected(GObject*, GAsyncResult* result, gpointer token);
  void open(Date start, Date end);
  static void viewReady(GObject* client, GAsyncResult* result, gpointer token);
  void startView();
  static void viewStarted(GObject* view, GAsyncResult* result, gpointer token);
  // The window being loaded cannot be read: said, and not tried again until
  // retry().
  void failLoading(const std::string& why);
  void dropView(Load& load);
  void dropClient();

  Load* loadOf(ECalClientView* view);
  bool isLive(const Load* load) const { return live_ && load == &*live_; }
  static void objectsChanged(ECalClientView* view, const GSList* components, gpointer self);
  static void objectsRemoved(ECalClientView* view, const GSList* ids, gpointer self);
  static void viewComplete(ECalClientView* view, const GError* error, gpointer self);
  // The events with these UIDs changed in `load`.
  void changed(const Load* load, const std::set<std::string>& uids);
  static void backendDied(EClient* client, gpointer self);

  EdsSeriesExpander expander(const Load& load, const TimeZone& zone) const;
  void expand(const std::string& uid);
  void expandAll();

  std::string displayName() const;

  GRef<ESource> source_;
  MainQueue& mainQueue_;
  Options options_;
  std::function<void()> onChange_;
  GRef<GCancellable> cancellable_;
  std::shared_ptr<EdsZoneCache> zones_;
  GRef<ECalClient> client_;
  bool connecting_ = false;
  bool failed_ = false;
  // The window asked for while the client connects.
  std::optional<std::pair<Date, Date>> wanted_;
  std::optional<Load> live_;
  std::optional<Load> loading_;
  // Which load a view that is being created belongs to.
  unsigned loadNumber_ = 0;
  std::unordered_map<std::string, std::vector<CalendarEvent>, KeyedTextHash, std::equal_to<>> occurrences_;
  // The same occurrences by start, then title; rebuilt after a change.
  std::vector<const CalendarEvent*> ordered_;
  bool orderStale_ = true;
  // The zone the live occurrences were expanded in.
  std::string expandedIn_;
};

}  // namespace wf
