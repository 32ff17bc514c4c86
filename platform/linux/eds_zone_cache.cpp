/*
 * Answers a time zone name from libical's built-in zones, then from zones already received, then
 * from the client's own cache, and only then asks the calendar service in the background. That
 * first miss returns null; zoneArrived later stores the answer and runs the callback, after which
 * the caller has to look the name up again.
 */
#include "platform/linux/eds_zone_cache.h"

#include <utility>

#include "platform/base/diagnostics.h"

namespace wf {

namespace {
struct ZoneRequest {
  std::weak_ptr<EdsZoneCache> cache;
  std::string tzid;
};
}  // namespace

EdsZoneCache::EdsZoneCache(GCancellable* cancellable, std::function<void()> onArrived)
    : cancellable_(GRef<GCancellable>::retain(cancellable)), onArrived_(std::move(onArrived)) {}

void EdsZoneCache::useClient(ECalClient* client) {
  client_ = GRef<ECalClient>::retain(client);
  // Zones of another client belong to it.
  fetched_.clear();
  asked_.clear();
}

ICalTimezone* EdsZoneCache::lookup(const char* tzid) {
  if (!tzid || !*tzid) return nullptr;
  if (auto* zone = i_cal_timezone_get_builtin_timezone(tzid)) return zone;
  if (auto* zone = i_cal_timezone_get_builtin_timezone_from_tzid(tzid)) return zone;
  if (auto found = fetched_.find(tzid); found != fetched_.end()) return found->second;
  if (!client_) return nullptr;
  if (auto* zone = e_timezone_cache_get_timezone(E_TIMEZONE_CACHE(client_.get()), tzid)) return zone;
  // insert reports false for a name already asked, so repeated lookups, even of a zone the service
  // could not find, start no second request until useClient clears the set.
  if (asked_.insert(tzid).second) {
    auto* request = new ZoneRequest{weak_from_this(), tzid};
    e_cal_client_get_timezone(client_.get(), tzid, cancellable_.get(), zoneArrived, request);
  }
  return nullptr;
}

void EdsZoneCache::zoneArrived(GObject* client, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ZoneRequest> request(static_cast<ZoneRequest*>(data));
  ICalTimezone* zone = nullptr;
  GError* raw = nullptr;
  const bool found = e_cal_client_get_timezone_finish(E_CAL_CLIENT(client), result, &zone, &raw);
  GErrorPtr error(raw);
  auto self = request->cache.lock();
  // An answer from a client since replaced is dropped, because its zone pointer belongs to that
  // client.
  if (!self || wasCancelled(error.get()) || self->client_.get() != E_CAL_CLIENT(client)) return;
  if (!found || !zone) {
    logLine("The calendar does not know the time zone " + request->tzid + ": " +
            (error ? error->message : "not found") + "; its times are read as local times");
    return;
  }
  self->fetched_[request->tzid] = zone;
  self->onArrived_();
}

}  // namespace wf
