/*
 * Seeds a test session's calendars as source and .ics files, then works with the running calendar
 * service through libecal's blocking client calls. The seeding methods need a constructed session,
 * as they write below the folders its constructor takes from the environment, and they belong
 * before the service starts. The client calls are static and open a registry of their own each
 * time. Pausing finds the service's processes through /proc and signals them, while the waiting
 * helpers run GLib's default main context in short, bounded turns. Failures come out as
 * exceptions, except in the waiting helpers, which return false when time runs out.
 */
#include "tests/support/eds_test_session.h"

#include <libecal/libecal.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wf::test {

namespace {

// An empty value is refused like an unset one: a path built on it would be relative and land in
// the working directory.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) throw std::runtime_error(std::string(name) + " is not set");
  return value;
}

// Replaces what is there. A failed open is caught by the check after the write, since the stream
// keeps its failed state.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Takes ownership of `error`, which may be null. The message is copied out first because the text
// is freed with it.
[[noreturn]] void fail(const std::string& what, GError* error) {
  std::string message = what + ": " + (error ? error->message : "unknown error");
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

// The caller owns the returned reference and must release it.
ESourceRegistry* registry() {
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  if (!registry) fail("no source registry", error);
  return registry;
}

// The calendar service's processes of the session whose home is `home` (as
// eds_session.sh finds them): nothing of another session or of the user's.
std::vector<int> calendarServiceOf(const std::string& home) {
  std::vector<int> found;
  // Compared with whole entries below, so HOME=/tmp/a does not match a process with HOME=/tmp/ab.
  const std::string ownHome = "HOME=" + home;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Process folders have purely numeric names; this also guarantees that std::stoi below gets
    // digits.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string command, environment;
    try {
      command = EdsTestSession::readText(entry.path() / "cmdline");
      environment = EdsTestSession::readText(entry.path() / "environ");
    } catch (const std::exception&) {
      // A process may end between the listing and the read, or not let us read its environment;
      // neither stops the search.
      continue;
    }
    // The command line holds the program's path and its arguments, hence a search within it and
    // not a comparison.
    if (command.find("evolution-calendar-factory") == std::string::npos) continue;
    std::istringstream variables(environment);
    // The entries of environ are separated by NUL bytes, not by newlines.
    for (std::string variable; std::getline(variables, variable, '\0');) {
      if (variable == ownHome) found.push_back(std::stoi(name));
    }
  }
  return found;
}

}  // namespace

// Only the presence of WF_EDS_SESSION counts, not its value. It is tested first, so outside the
// session script no folder is even looked up.
EdsTestSession::EdsTestSession() {
  if (!std::getenv("WF_EDS_SESSION")) {
    throw std::runtime_error("run this test through tests/support/eds_session.sh");
  }
  home_ = environment("HOME");
  configHome_ = environment("XDG_CONFIG_HOME");
  dataHome_ = environment("XDG_DATA_HOME");
}

// The file name without ".source" is the source's UID, the name that Parent= lines and later
// lookups refer to.
void EdsTestSession::writeSource(const std::string& uid, const std::string& text) const {
  writeFile(std::filesystem::path(configHome_) / "evolution" / "sources" / (uid + ".source"), text);
}

// The empty Parent puts the account at the top level; its `uid` is what addCalendar then takes as
// `parent`.
void EdsTestSession::addAccount(const std::string& uid, const std::string& name) const {
  writeSource(uid, "[Data Source]\nDisplayName=" + name + "\nEnabled=true\nParent=\n");
}

// Names go into the key file as they stand, so each must be a single line.
void EdsTestSession::addCalendar(const std::string& uid, const std::string& name, const std::string& parent,
                                 const std::string& icsPath, bool enabled) const {
  writeSource(uid, "[Data Source]\nDisplayName=" + name + "\nEnabled=" + (enabled ? "true" : "false") +
                       "\nParent=" + parent + "\n\n[Calendar]\nBackendName=local\n");
  // The data lies in a folder named after the same `uid`, which ties it to the source. Without a
  // path no data file is written.
  if (!icsPath.empty()) {
    writeFile(std::filesystem::path(dataHome_) / "evolution" / "calendar" / uid / "calendar.ics", readText(icsPath));
  }
}

void EdsTestSession::addIcsFileCalendar(const std::string& uid, const std::string& name,
                                        const std::string& icsPath) const {
  const auto file = std::filesystem::path(home_) / "Calendars" / (uid + ".ics");
  writeFile(file, readText(icsPath));
  writeSource(uid, "[Data Source]\nDisplayName=" + name + "\nEnabled=true\nParent=local-stub\n\n[Calendar]\n"
                   "BackendName=local\n\n[Local Backend]\nCustomFile=file://" + file.string() + "\n");
}

void EdsTestSession::disableBuiltInCalendars() const {
  // These are the UIDs the service uses for its own two sources, so the files take their place;
  // other UIDs would only add two more calendars.
  writeSource("system-calendar",
              "[Data Source]\nDisplayName=Personal\nEnabled=false\nParent=local-stub\n\n[Calendar]\nBackendName=local\n");
  writeSource("birthdays", "[Data Source]\nDisplayName=Birthdays & Anniversaries\nEnabled=false\nParent=contacts-stub\n"
                           "\n[Calendar]\nBackendName=contacts\n");
}

EdsTestSession::PausedCalendarService::PausedCalendarService(std::vector<int> processes)
    : processes_(std::move(processes)) {
  for (int pid : processes_) ::kill(pid, SIGSTOP);
}

// A moved-from object has an empty list, so only the last holder wakes the processes.
EdsTestSession::PausedCalendarService::~PausedCalendarService() {
  for (int pid : processes_) ::kill(pid, SIGCONT);
}

// The processes are looked up once, now: one that starts later is not paused, and with none
// running pausedAny() is false.
EdsTestSession::PausedCalendarService EdsTestSession::pauseCalendarService() const {
  return PausedCalendarService(calendarServiceOf(home_));
}

void EdsTestSession::createCalendar(const std::string& uid, const std::string& name) {
  ESourceRegistry* sources = registry();
  GError* error = nullptr;
  ESource* source = e_source_new_with_uid(uid.c_str(), nullptr, &error);
  if (!source) fail("no new source", error);
  e_source_set_display_name(source, name.c_str());
  e_source_set_parent(source, "local-stub");
  // Asking for the extension creates it, which is what makes the new source a calendar. It belongs
  // to `source` and is not released here.
  auto* calendar = static_cast<ESourceBackend*>(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
  e_source_backend_set_backend_name(calendar, "local");
  const bool committed = e_source_registry_commit_source_sync(sources, source, nullptr, &error);
  // Released before the result is checked, because fail throws.
  g_object_unref(source);
  g_object_unref(sources);
  if (!committed) fail("could not commit the calendar", error);
}

// Events are written one by one in the order of the text, so those before a failing one stay
// written.
void EdsTestSession::writeEvents(const std::string& calendarUID, const std::string& ics) {
  ESourceRegistry* sources = registry();
  GError* error = nullptr;
  // Set by the lambda below, which leaves us a reference to release; still null if the wait runs
  // out.
  ESource* source = nullptr;
  // A source committed a moment ago may reach this registry a little later.
  iterateUntil([&] { return (source = e_source_registry_ref_source(sources, calendarUID.c_str())) != nullptr; },
               std::chrono::seconds(30));
  if (!source) {
    g_object_unref(sources);
    throw std::runtime_error("no calendar " + calendarUID);
  }
  EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                               static_cast<guint32>(-1), nullptr, &error);
  g_object_unref(source);
  g_object_unref(sources);
  if (!client) fail("could not open " + calendarUID, error);

  ICalComponent* calendar = i_cal_component_new_from_string(ics.c_str());
  if (!calendar) throw std::runtime_error("not an iCalendar text");
  for (ICalComponent* event = i_cal_component_get_first_component(calendar, I_CAL_VEVENT_COMPONENT); event;
       event = i_cal_component_get_next_component(calendar, I_CAL_VEVENT_COMPONENT)) {
    ICalComponent* existing = nullptr;
    gchar* recurrenceID = e_cal_util_component_get_recurid_as_string(event);
    // No error is asked for: a lookup that fails for whatever reason counts as a missing event,
    // and the create that follows reports its own error.
    const bool exists = e_cal_client_get_object_sync(E_CAL_CLIENT(client), i_cal_component_get_uid(event),
                                                     recurrenceID, &existing, nullptr, nullptr);
    g_free(recurrenceID);
    if (existing) g_object_unref(existing);
    // An event with a RECURRENCE-ID replaces just that occurrence; one without replaces the whole
    // series.
    const bool written =
        exists ? e_cal_client_modify_object_sync(E_CAL_CLIENT(client), event,
                                                 e_cal_util_component_has_property(event, I_CAL_RECURRENCEID_PROPERTY)
                                                     ? E_CAL_OBJ_MOD_THIS
                                                     : E_CAL_OBJ_MOD_ALL,
                                                 E_CAL_OPERATION_FLAG_NONE, nullptr, &error)
               : e_cal_client_create_object_sync(E_CAL_CLIENT(client), event, E_CAL_OPERATION_FLAG_NONE, nullptr,
                                                 nullptr, &error);
    g_object_unref(event);
    if (!written) {
      g_object_unref(calendar);
      g_object_unref(client);
      fail("could not write an event", error);
    }
  }
  g_object_unref(calendar);
  g_object_unref(client);
}

std::string EdsTestSession::fixture(const std::string& name) { return std::string(WF_CALENDAR_FIXTURES) + "/" + name; }

// Reads to the end of the stream without asking for a size, which also suits /proc files, whose
// reported size is zero.
std::string EdsTestSession::readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `done` is asked before the clock, so it is tried at least once even with a zero limit. The
// steady clock keeps the limit unaffected by changes of the system time.
bool EdsTestSession::iterateUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Wakes the blocking iteration at least every 20 ms.
    guint wake = g_timeout_add(20, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    // If something else woke the loop, the timer is still attached and would pile up round after
    // round. If it fired, it has removed itself, hence the lookup first.
    if (GSource* source = g_main_context_find_source_by_id(nullptr, wake)) g_source_destroy(source);
  }
  return true;
}

bool EdsTestSession::pumpUntil(ManualScheduler& scheduler, const std::function<bool()>& done, double step,
                               std::chrono::milliseconds limit) {
  return iterateUntil(
      [&] {
        // Drains the GLib work that is already due before virtual time moves. That time follows
        // the rounds, not the clock: ten rounds of 0.05 make 0.5 virtual seconds.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        scheduler.advance(step);
        return done();
      },
      limit);
}

}  // namespace wf::test
