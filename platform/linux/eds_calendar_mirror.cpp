/*
 * Finds the desktop's calendar service, lists its enabled calendars and answers event queries for
 * them. A probe makes the registry asynchronously; its callback connects the registry's signals,
 * reads the sources and settles the waiting access requests, and later signals read the sources
 * again. That reading replaces known_ and order_ together, keeping the loaders that still fit.
 * events() makes a calendar's loader on first use, so its first answer is empty and callers must
 * ask again after a change notice.
 */
#include "platform/linux/eds_calendar_mirror.h"

#include <set>
#include <utility>

#include "platform/base/diagnostics.h"

namespace wf {

namespace {

constexpr const char* registrySignals[] = {"source-added", "source-removed", "source-changed", "source-enabled",
                                           "source-disabled"};

// The settings the service's client libraries read as they make the
// registry and the calendars. GLib ends the whole process when one is
// missing (no schema folder among XDG_DATA_DIRS, or the service's common
// files not installed), so without them there is no service to ask.
constexpr const char* clientSettingsSchemas[] = {"org.gnome.Evolution.DefaultSources",
                                                 "org.gnome.evolution-data-server",
                                                 "org.gnome.evolution-data-server.calendar"};

std::optional<std::string> missingClientSettings() {
  GSettingsSchemaSource* installed = g_settings_schema_source_get_default();
  for (const char* id : clientSettingsSchemas) {
    GSettingsSchema* schema = installed ? g_settings_schema_source_lookup(installed, id, TRUE) : nullptr;
    if (!schema) return id;
    g_settings_schema_unref(schema);
  }
  return std::nullopt;
}

std::string displayName(ESource* source) {
  const char* name = e_source_get_display_name(source);
  return name ? name : "";
}

}  // namespace

EdsCalendarMirror::EdsCalendarMirror(MainQueue& mainQueue, EdsCalendarStore::Options options)
    : mainQueue_(mainQueue),
      options_(std::move(options)),
      cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())) {}

// The registry's handlers hold a plain pointer to this object, so they are disconnected before it
// goes, in case another reference keeps the registry alive. Pending callbacks hold weak references
// and find nothing.
EdsCalendarMirror::~EdsCalendarMirror() {
  probeDeadline_.cancel();
  g_cancellable_cancel(cancellable_.get());
  if (registry_) g_signal_handlers_disconnect_by_data(registry_.get(), this);
  // Each calendar abandons its own pending work.
  known_.clear();
}

void EdsCalendarMirror::probe() {
  // start() followed by requestAccess() must not make two registries. The flag also stays set
  // after the deadline, because the first request is still running and its late answer is taken.
  if (probing_) return;
  probing_ = true;
  if (auto missing = missingClientSettings()) {
    // Answered on the main queue, as the service's own answer would be.
    mainQueue_.async([weak = weak_from_this(), missing = *missing] {
      auto self = weak.lock();
      if (!self) return;
      self->probing_ = false;
      logLine("The calendar service is unavailable: its settings schema " + missing + " is not installed");
      self->becomeUnavailable();
    });
    return;
  }
  e_source_registry_new(cancellable_.get(), registryReady, weakToken(shared_from_this()));
  // A service that does not answer in time leaves calendars unavailable
  // rather than undecided; should it answer later, it is taken then.
  probeDeadline_ = mainQueue_.asyncAfter(options_.serviceWaitSeconds, [weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || !self->probing_ || self->status_ != CalendarAuthorization::notDetermined) return;
    logLine("The calendar service did not answer in time; calendars are unavailable until it does");
    self->becomeUnavailable();
  });
}

void EdsCalendarMirror::registryReady(GObject*, GAsyncResult* result, gpointer token) {
  GError* raw = nullptr;
  auto registry = GRef<ESourceRegistry>::adopt(e_source_registry_new_finish(result, &raw));
  GErrorPtr error(raw);
  auto self = redeemToken<EdsCalendarMirror>(token);
  if (!self || wasCancelled(error.get())) return;
  self->probing_ = false;
  self->probeDeadline_.cancel();
  if (!registry) {
    logLine(std::string("The calendar service is unavailable: ") + (error ? error->message : "unknown error"));
    // registry_ stays empty here, so the next requestAccess() probes again.
    self->becomeUnavailable();
    return;
  }
  self->registry_ = std::move(registry);
  for (const char* signal : registrySignals) {
    g_signal_connect(self->registry_.get(), signal, G_CALLBACK(sourcesChanged), self.get());
  }
  // Reading comes first because it sets the status from which the requests are answered.
  self->readSources();
  self->settleAccessRequests();
  self->noteChange();
}

void EdsCalendarMirror::sourcesChanged(ESourceRegistry*, ESource*, gpointer data) {
  static_cast<EdsCalendarMirror*>(data)->readSources();
}

// The registry signals for mail accounts and address books too, so the new list is built aside and
// compared with the old one; a signal that leaves the calendars and the status as they were gives
// no notice.
void EdsCalendarMirror::readSources() {
  std::vector<std::string> order;
  std::map<std::string, Known, std::less<>> known;
  GList* list = e_source_registry_list_enabled(registry_.get(), E_SOURCE_EXTENSION_CALENDAR);
  for (GList* item = list; item; item = item->next) {
    auto* source = E_SOURCE(item->data);
    Known entry{{e_source_get_uid(source), displayName(source), std::nullopt}, GRef<ESource>::retain(source), nullptr};
    const char* parentID = e_source_get_parent(source);
    if (parentID && *parentID) {
      if (auto parent = GRef<ESource>::adopt(e_source_registry_ref_source(registry_.get(), parentID))) {
        entry.info.sourceTitle = displayName(parent.get());
      }
    }
    // A calendar that stays keeps what it has loaded.
    if (auto previous = known_.find(entry.info.identifier);
        previous != known_.end() && previous->second.source.get() == source) {
      // The source object must be the same, not just its identifier: one removed and added again
      // is a new object, and the old loader is bound to the former.
      entry.mirror = previous->second.mirror;
    }
    order.push_back(entry.info.identifier);
    known.emplace(entry.info.identifier, std::move(entry));
  }
  g_list_free_full(list, g_object_unref);

  const auto before = calendars();
  const auto statusBefore = status_;
  // These two must hold the same identifiers, since calendars() looks up each entry of order_ with
  // at(), which throws for a missing one.
  order_ = std::move(order);
  known_ = std::move(known);
  status_ = order_.empty() ? CalendarAuthorization::unavailable : CalendarAuthorization::fullAccess;
  // A registry without its service answers too, with nothing in it.
  if (status_ == CalendarAuthorization::unavailable && statusBefore != status_) {
    logLine("No calendars: the calendar service is not there or lists none");
  }
  if (calendars() != before || status_ != statusBefore) noteChange();
}

void EdsCalendarMirror::requestAccess(std::function<void(bool granted)> completion) {
  accessRequests_.push_back(std::move(completion));
  // This only clears failures; a calendar that failed to load is tried again at the next events()
  // call that needs it.
  for (auto& [identifier, entry] : known_) {
    if (entry.mirror) entry.mirror->retry();
  }
  if (probing_) {
    // Still looking after the bound: answer with what is known.
    if (status_ != CalendarAuthorization::notDetermined) settleAccessRequests();
    return;
  }
  if (!registry_) {
    probe();
    return;
  }
  settleAccessRequests();
}

void EdsCalendarMirror::becomeUnavailable() {
  status_ = CalendarAuthorization::unavailable;
  settleAccessRequests();
  noteChange();
}

// The list is emptied before anything is queued, so a request is answered once. The answer is
// fixed here, and a later change of status does not alter it.
void EdsCalendarMirror::settleAccessRequests() {
  const bool granted = status_ == CalendarAuthorization::fullAccess;
  for (auto& completion : std::exchange(accessRequests_, {})) {
    mainQueue_.async([completion = std::move(completion), granted] { completion(granted); });
  }
}

std::vector<CalendarInfo> EdsCalendarMirror::calendars() const {
  std::vector<CalendarInfo> list;
  for (const auto& identifier : order_) list.push_back(known_.at(identifier).info);
  return list;
}

std::optional<CalendarInfo> EdsCalendarMirror::calendar(std::string_view identifier) const {
  auto found = known_.find(identifier);
  if (found == known_.end()) return std::nullopt;
  return found->second.info;
}

// Identifiers that are unknown or repeated are skipped: asking for a, b, a gives the events of a,
// then those of b. The result is sorted within a calendar, not across calendars.
std::vector<CalendarEvent> EdsCalendarMirror::events(Date start, Date end,
                                                     const std::vector<std::string>& calendarIdentifiers) {
  std::vector<CalendarEvent> found;
  std::set<std::string> asked;
  for (const auto& identifier : calendarIdentifiers) {
    auto entry = known_.find(identifier);
    if (entry == known_.end() || !asked.insert(identifier).second) continue;
    auto& mirror = entry->second.mirror;
    if (!mirror) {
      // The change callback holds a weak reference, because a strong one would form a cycle: this
      // object owns the loader, which owns the callback.
      mirror = std::make_shared<EdsCalendarSource>(
          entry->second.source.get(), mainQueue_,
          EdsCalendarSource::Options{.connectWaitSeconds = options_.connectWaitSeconds,
                                     .viewWaitSeconds = options_.serviceWaitSeconds,
                                     .currentTimeZone = options_.currentTimeZone},
          [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->noteChange();
          });
    }
    mirror->cover(start, end);
    auto occurrences = mirror->occurrences(start, end);
    if (found.empty()) {
      found = std::move(occurrences);
    } else {
      found.insert(found.end(), std::make_move_iterator(occurrences.begin()),
                   std::make_move_iterator(occurrences.end()));
    }
  }
  return found;
}

// The first change starts the timer and later ones do not extend it: with a latency of 1 second,
// changes at 0, 0.4 and 0.9 seconds give one notice at 1 second, and a steady stream still gets
// through.
void EdsCalendarMirror::noteChange() {
  if (noticePending_) return;
  noticePending_ = true;
  mainQueue_.asyncAfter(options_.noticeLatency, [weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before emitting, so that a change caused by a handler gets a notice of its own.
    self->noticePending_ = false;
    self->changed_.emit();
  });
}

}  // namespace wf
