#pragma once
// The time zones one calendar's events name. Zones known by their IANA
// names come from libical's own table; a zone a calendar defines itself
// (a VTIMEZONE such as "Custom Eastern", common in invitations from other
// systems) is asked of the calendar service once, in the background, and
// reported when it arrives so the events in it can be expanded again.
// Until then the lookup finds nothing and times in that zone are read as
// floating. GLib main loop only.
#include <libecal/libecal.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/linux/glib_ref.h"

namespace wf {

class EdsZoneCache : public std::enable_shared_from_this<EdsZoneCache> {
 public:
  // `onArrived` runs when a zone asked of the service has arrived.
  EdsZoneCache(GCancellable* cancellable, std::function<void()> onArrived);

  // The calendar whose zones are asked for; none forgets it.
  void useClient(ECalClient* client);

  // The zone, or none (yet). Owned by libical's table or by the client.
  ICalTimezone* lookup(const char* tzid);

 private:
  static void zoneArrived(GObject* client, GAsyncResult* result, gpointer token);

  GRef<GCancellable> cancellable_;
  std::function<void()> onArrived_;
  GRef<ECalClient> client_;
  std::map<std::string, ICalTimezone*> fetched_;
  std::set<std::string> asked_;
};

}  // namespace wf
