/*
 * Loads one calendar's events for a time window and answers queries from their expanded
 * occurrences. cover() connects the client if needed; open() then asks for a view, viewReady()
 * connects its signals and startView() starts it on a worker thread. The objects it reports fill
 * loading_, which viewComplete() moves into live_; from then on a change normally expands just the
 * series it touches. loadNumber_ tells late callbacks whether their load is still the current one,
 * and a failure stops further loading until retry(). occurrences() reads a sorted list of pointers
 * into occurrences_, so whatever alters that map must set orderStale_.
 */
#include "platform/linux/eds_calendar_source.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/base/diagnostics.h"

namespace wf {

namespace {

// Handed to GLib as a bare pointer; the callback takes it into a unique_ptr, which frees it on
// each path. The number is loadNumber_ at the time of the request.
struct ViewRequest {
  std::weak_ptr<EdsCalendarSource> source;
  unsigned number;
};

// Moved occurrences further than this from the slot they left are not
// looked for outside the window.
constexpr double movedOccurrenceReach = 366 * 86400.0;

std::string isoTime(Date date) { return takeGString(isodate_from_time_t(static_cast<time_t>(date.unixSeconds()))); }

// Escapes quotes and backslashes, so the text cannot end the query's string early: a"b becomes
// "a\"b".
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string occursIn(Date start, Date end, const std::string& zone) {
  return "(occur-in-time-range? (make-time " + quoted(isoTime(start)) + ") (make-time " + quoted(isoTime(end)) +
         ") " + quoted(zone) + ")";
}

}  // namespace

EdsCalendarSource::EdsCalendarSource(ESource* source, MainQueue& mainQueue, Options options,
                                     std::function<void()> onChange)
    : source_(GRef<ESource>::retain(source)),
      mainQueue_(mainQueue),
      options_(std::move(options)),
      onChange_(std::move(onChange)),
      cancellable_(GRef<GCancellable>::adopt(g_cancellable_new())),
      zones_(std::make_shared<EdsZoneCache>(cancellable_.get(), [this] {
        expandAll();
        onChange_();
      })) {}

// Signal handlers hold a plain this, so they are disconnected here rather than left to the release
// of the views and the client, which others may still hold.
EdsCalendarSource::~EdsCalendarSource() {
  g_cancellable_cancel(cancellable_.get());
  if (loading_) dropView(*loading_);
  if (live_) dropView(*live_);
  dropClient();
}

std::string EdsCalendarSource::displayName() const {
  const char* name = e_source_get_display_name(source_.get());
  return name ? name : "";
}

// The whole range must lie in the live window: one of days 1 to 30 covers 5 to 30, but not 25 to
// 31.
bool EdsCalendarSource::covers(Date start, Date end) const {
  return live_ && live_->start <= start && end <= live_->end;
}

void EdsCalendarSource::cover(Date start, Date end) {
  if (failed_ || covers(start, end)) return;
  if (loading_ && loading_->start <= start && end <= loading_->end) return;
  if (!client_) {
    // Windows asked for while connecting are not joined; the last one replaces those before it.
    wanted_ = {start, end};
    if (!connecting_) connect();
    return;
  }
  open(start, end);
}

// A source without the calendar extension gets an empty one from this call, so the backend name
// can be null and the calendar then counts as online.
bool EdsCalendarSource::isOnThisComputer() const {
  auto* calendar = static_cast<ESourceBackend*>(e_source_get_extension(source_.get(), E_SOURCE_EXTENSION_CALENDAR));
  const char* backend = e_source_backend_get_backend_name(calendar);
  const std::string_view name = backend ? backend : "";
  // Calendars kept in files and those made from the address book.
  return name == "local" || name == "contacts";
}

void EdsCalendarSource::connect() {
  connecting_ = true;
  // A calendar on this computer has nothing to come online to and never
  // says it has, so waiting for that would only delay it by the whole
  // bound (and a bound of 0 waits for ever): -1 opens it at once.
  const int wait = isOnThisComputer() ? -1 : std::max(1, options_.connectWaitSeconds);
  e_cal_client_connect(source_.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS, static_cast<guint32>(wait),
                       cancellable_.get(), connected, weakToken(shared_from_this()));
}

void EdsCalendarSource::connected(GObject*, GAsyncResult* result, gpointer token) {
  GError* raw = nullptr;
  auto client = GRef<EClient>::adopt(e_cal_client_connect_finish(result, &raw));
  GErrorPtr error(raw);
  auto self = redeemToken<EdsCalendarSource>(token);
  if (!self) return;
  self->connecting_ = false;
  if (!client) {
    if (!wasCancelled(error.get())) {
      logLine("Could not open the calendar " + self->displayName() + ": " +
              (error ? error->message : "unknown error"));
      self->failed_ = true;
    }
    return;
  }
  self->client_ = GRef<ECalClient>::retain(E_CAL_CLIENT(client.get()));
  g_signal_connect(self->client_.get(), "backend-died", G_CALLBACK(backendDied), self.get());
  self->zones_->useClient(self->client_.get());
  if (auto wanted = std::exchange(self->wanted_, std::nullopt)) self->open(wanted->first, wanted->second);
}

// The live window goes on answering while this one loads. A view still being made for an earlier
// load cannot be dropped here; raising loadNumber_ makes viewReady() discard it.
void EdsCalendarSource::open(Date start, Date end) {
  if (loading_) dropView(*loading_);
  loading_.emplace(Load{start, end, {}, {}});
  const std::string zone = options_.currentTimeZone().identifier();
  // Single events are asked for in the window alone, recurring ones 366 days either side: for 1 to
  // 8 June 2025 the second part runs from 31 May 2024 to 9 June 2026.
  const std::string query = "(or " + occursIn(start, end, zone) + " (and (has-recurrences?) " +
                            occursIn(start.adding(-movedOccurrenceReach), end.adding(movedOccurrenceReach), zone) +
                            "))";
  e_cal_client_get_view(client_.get(), query.c_str(), cancellable_.get(), viewReady,
                        new ViewRequest{weak_from_this(), ++loadNumber_});
}

void EdsCalendarSource::viewReady(GObject* client, GAsyncResult* result, gpointer token) {
  std::unique_ptr<ViewRequest> request(static_cast<ViewRequest*>(token));
  ECalClientView* rawView = nullptr;
  GError* raw = nullptr;
  e_cal_client_get_view_finish(E_CAL_CLIENT(client), result, &rawView, &raw);
  auto view = GRef<ECalClientView>::adopt(rawView);
  GErrorPtr error(raw);
  auto self = request->source.lock();
  // A later window replaced this one while it was being made.
  if (!self || !self->loading_ || request->number != self->loadNumber_) return;
  if (!view) {
    if (wasCancelled(error.get())) {
      self->loading_.reset();
    } else {
      self->failLoading(error ? error->message : "unknown error");
    }
    return;
  }
  // Connected before the view starts, so its first objects are not missed.
  g_signal_connect(view.get(), "objects-added", G_CALLBACK(objectsChanged), self.get());
  g_signal_connect(view.get(), "objects-modified", G_CALLBACK(objectsChanged), self.get());
  g_signal_connect(view.get(), "objects-removed", G_CALLBACK(objectsRemoved), self.get());
  g_signal_connect(view.get(), "complete", G_CALLBACK(viewComplete), self.get());
  // The handlers recognise a load by its view, so it must be stored before the view can report.
  self->loading_->view = std::move(view);
  self->startView();
}

void EdsCalendarSource::startView() {
  // The task holds the view while its thread waits on the service, and
  // brings the outcome back to this thread's main context.
  GTask* task = g_task_new(loading_->view.get(), cancellable_.get(), viewStarted,
                           new ViewRequest{weak_from_this(), loadNumber_});
  // This lambda runs on the worker thread and touches only the view, so the members need no lock.
  g_task_run_in_thread(task, [](GTask* running, gpointer view, gpointer, GCancellable*) {
    GError* error = nullptr;
    e_cal_client_view_start(E_CAL_CLIENT_VIEW(view), &error);
    if (error) {
      g_task_return_error(running, error);
    } else {
      g_task_return_boolean(running, TRUE);
    }
  });
  g_object_unref(task);
  mainQueue_.asyncAfter(options_.viewWaitSeconds, [weak = weak_from_this(), number = loadNumber_] {
    auto self = weak.lock();
    // Filled in time (it is live now), or replaced by a later window.
    if (!self || !self->loading_ || number != self->loadNumber_) return;
    self->failLoading("the calendar service did not answer in time");
  });
}

void EdsCalendarSource::viewStarted(GObject* view, GAsyncResult* result, gpointer token) {
  std::unique_ptr<ViewRequest> request(static_cast<ViewRequest*>(token));
  GError* raw = nullptr;
  g_task_propagate_boolean(G_TASK(result), &raw);
  GErrorPtr error(raw);
  auto self = request->source.lock();
  if (!self || !error || wasCancelled(error.get())) return;
  if (!self->loading_ || request->number != self->loadNumber_ || G_OBJECT(self->loading_->view.get()) != view) return;
  self->failLoading(error->message);
}

// The live window is kept and still answers, but failed_ stops cover() from loading any other
// window.
void EdsCalendarSource::failLoading(const std::string& why) {
  logLine("Could not read the calendar " + displayName() + ": " + why);
  failed_ = true;
  if (loading_) dropView(*loading_);
  loading_.reset();
}

// The start task may still hold the view on its worker thread, so releasing it here may not end it
// at once; the disconnected handlers keep it from reaching this object.
void EdsCalendarSource::dropView(Load& load) {
  if (!load.view) return;
  // Releasing the view ends it in the service; stopping it first would
  // wait for the service on this thread.
  g_signal_handlers_disconnect_by_data(load.view.get(), this);
  load.view.reset();
}

void EdsCalendarSource::dropClient() {
  if (!client_) return;
  g_signal_handlers_disconnect_by_data(client_.get(), this);
  zones_->useClient(nullptr);
  client_.reset();
}

// Both views share the same handlers, so the view tells where the objects belong. One that is no
// longer held gives null, and its signals are ignored.
EdsCalendarSource::Load* EdsCalendarSource::loadOf(ECalClientView* view) {
  if (live_ && live_->view.get() == view) return &*live_;
  if (loading_ && loading_->view.get() == view) return &*loading_;
  return nullptr;
}

// Added and modified objects are handled alike, since storing under the same key replaces the
// older copy.
void EdsCalendarSource::objectsChanged(ECalClientView* view, const GSList* components, gpointer data) {
  auto* self = static_cast<EdsCalendarSource*>(data);
  Load* load = self->loadOf(view);
  if (!load) return;
  std::set<std::string> touched;
  for (const GSList* item = components; item; item = item->next) {
    auto* component = static_cast<ICalComponent*>(item->data);
    const char* uid = i_cal_component_get_uid(component);
    if (!uid) continue;
    EdsSeries& series = load->series[uid];
    const std::string recurrenceID = takeGString(e_cal_util_component_get_recurid_as_string(component));
    // A component without a recurrence identifier is the event itself; the others are changed
    // occurrences of it. They may arrive before it, so a series can lack its master for a time.
    if (recurrenceID.empty()) {
      series.master = GRef<ICalComponent>::retain(component);
    } else {
      series.detached[recurrenceID] = GRef<ICalComponent>::retain(component);
    }
    touched.insert(uid);
  }
  self->changed(load, touched);
}

void EdsCalendarSource::objectsRemoved(ECalClientView* view, const GSList* ids, gpointer data) {
  auto* self = static_cast<EdsCalendarSource*>(data);
  Load* load = self->loadOf(view);
  if (!load) return;
  std::set<std::string> touched;
  for (const GSList* item = ids; item; item = item->next) {
    auto* id = static_cast<ECalComponentId*>(item->data);
    const char* uid = e_cal_component_id_get_uid(id);
    if (!uid) continue;
    auto found = load->series.find(uid);
    if (found == load->series.end()) continue;
    const char* recurrenceID = e_cal_component_id_get_rid(id);
    // Without a recurrence identifier the whole event is gone.
    if (!recurrenceID || !*recurrenceID) {
      load->series.erase(found);
    } else {
      found->second.detached.erase(recurrenceID);
      // Once the last part is gone the series goes too, and expand() then removes its occurrences.
      if (!found->second.master && found->second.detached.empty()) load->series.erase(found);
    }
    touched.insert(uid);
  }
  self->changed(load, touched);
}

void EdsCalendarSource::changed(const Load* load, const std::set<std::string>& uids) {
  // A load still being made is announced whole when it completes.
  if (!isLive(load) || uids.empty()) return;
  for (const auto& uid : uids) expand(uid);
  onChange_();
}

void EdsCalendarSource::viewComplete(ECalClientView* view, const GError* error, gpointer data) {
  auto* self = static_cast<EdsCalendarSource*>(data);
  if (!self->loading_ || self->loading_->view.get() != view) return;
  if (error) {
    self->failLoading(error->message);
    return;
  }
  if (self->live_) self->dropView(*self->live_);
  self->live_ = std::move(self->loading_);
  // Moving from an optional leaves it engaged, so without this reset cover() would take the window
  // as still loading.
  self->loading_.reset();
  self->expandAll();
  self->onChange_();
}

// failed_ is not set, so the next cover() connects again; the notice prompts the owner to ask.
void EdsCalendarSource::backendDied(EClient*, gpointer data) {
  auto* self = static_cast<EdsCalendarSource*>(data);
  logLine("The calendar service stopped serving the calendar " + self->displayName() +
          "; it is opened again when next needed");
  if (self->loading_) self->dropView(*self->loading_);
  if (self->live_) self->dropView(*self->live_);
  self->loading_.reset();
  self->live_.reset();
  self->occurrences_.clear();
  // ordered_ still points into the occurrences just cleared; the flag has it rebuilt before it is
  // read.
  self->orderStale_ = true;
  self->dropClient();
  self->onChange_();
}

EdsSeriesExpander EdsCalendarSource::expander(const Load& load, const TimeZone& zone) const {
  return EdsSeriesExpander(load.start, load.end, zone,
                           [zones = zones_.get()](const char* tzid) { return zones->lookup(tzid); });
}

// Needs live_, which changed() has checked. If the time zone has changed since the last expansion,
// the other series are out of date too, so everything is expanded.
void EdsCalendarSource::expand(const std::string& uid) {
  const TimeZone zone = options_.currentTimeZone();
  if (zone.identifier() != expandedIn_) {
    expandAll();
    return;
  }
  orderStale_ = true;
  auto found = live_->series.find(uid);
  if (found == live_->series.end()) {
    occurrences_.erase(uid);
  } else {
    occurrences_[uid] = expander(*live_, zone).expand(found->second);
  }
}

void EdsCalendarSource::expandAll() {
  occurrences_.clear();
  orderStale_ = true;
  if (!live_) return;
  const TimeZone zone = options_.currentTimeZone();
  expandedIn_ = zone.identifier();
  const auto each = expander(*live_, zone);
  for (const auto& [uid, series] : live_->series) occurrences_[uid] = each.expand(series);
}

std::vector<CalendarEvent> EdsCalendarSource::occurrences(Date start, Date end) {
  // A change of the current time zone sends no signal here, so it is noticed when the occurrences
  // are read.
  if (live_ && options_.currentTimeZone().identifier() != expandedIn_) expandAll();
  if (orderStale_) {
    ordered_.clear();
    for (const auto& [uid, list] : occurrences_) {
      for (const auto& occurrence : list) ordered_.push_back(&occurrence);
    }
    // The map gives no fixed order, so equal starts are settled by title and then identifier to
    // keep answers repeatable.
    std::sort(ordered_.begin(), ordered_.end(), [](const CalendarEvent* a, const CalendarEvent* b) {
      if (a->start != b->start) return a->start < b->start;
      if (a->details->title != b->details->title) return a->details->title < b->details->title;
      return a->details->externalIdentifier < b->details->externalIdentifier;
    });
    orderStale_ = false;
  }
  // Sorted by start: nothing from the first one that begins at or after
  // the end can be inside the range.
  const auto past = std::partition_point(ordered_.begin(), ordered_.end(),
                                         [end](const CalendarEvent* occurrence) { return occurrence->start < end; });
  // Events that begin before the range may reach into it, so the front part is scanned in full:
  // for 10:00 to 12:00, one from 9:00 to 11:00 is found, one from 8:00 to 9:00 is passed over.
  // Counting first lets the copies go in without regrowing the vector.
  std::vector<CalendarEvent> found;
  found.reserve(static_cast<std::size_t>(std::count_if(ordered_.begin(), past, [&](const CalendarEvent* occurrence) {
    return occursWithin(occurrence->start, occurrence->end, start, end);
  })));
  const std::string identifier = e_source_get_uid(source_.get());
  const std::string title = displayName();
  for (auto it = ordered_.begin(); it != past; ++it) {
    const CalendarEvent* occurrence = *it;
    if (!occursWithin(occurrence->start, occurrence->end, start, end)) continue;
    found.push_back(*occurrence);
    // The copy gets the calendar's current name, so a rename shows without expanding again.
    found.back().calendarIdentifier = identifier;
    found.back().calendarTitle = title;
  }
  return found;
}

}  // namespace wf
