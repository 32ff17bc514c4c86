#pragma once
// The calendar service of a private desktop session, for tests that run
// under tests/support/eds_session.sh: calendars seeded as the service's own
// files before it starts, calendars and events added through its client API
// (as a calendar program would) while it runs, and waiting for it on the
// GLib main loop with a bound instead of a sleep.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/manual_scheduler.h"

namespace wf::test {

class EdsTestSession {
 public:
  // Throws unless the program runs inside eds_session.sh (which gives it a
  // throw-away home): a test must never touch the user's own calendars.
  EdsTestSession();

  // ---- Before the service starts: its source files and calendar data ----
  // An account: a source without a calendar of its own, the parent of
  // calendars.
  void addAccount(const std::string& uid, const std::string& name) const;
  // A local calendar under `parent` ("local-stub" is the service's own "On
  // This Computer"), holding a copy of the .ics file at `icsPath` when one
  // is given.
  void addCalendar(const std::string& uid, const std::string& name, const std::string& parent,
                   const std::string& icsPath = "", bool enabled = true) const;
  // A calendar "On This Computer" backed by a user's own .ics file (a copy
  // of the one at `icsPath`, kept in the home folder), as Evolution adds one
  // with "Use an existing iCalendar (ics) file".
  void addIcsFileCalendar(const std::string& uid, const std::string& name, const std::string& icsPath) const;
  // Turns off the calendars the service makes by itself ("Personal",
  // "Birthdays & Anniversaries"), so the registry lists none of its own.
  void disableBuiltInCalendars() const;

  // ---- While it runs: its client API, waiting for each answer ----
  // A new local calendar, committed through the registry.
  static void createCalendar(const std::string& uid, const std::string& name);
  // Creates the events of an iCalendar text in a calendar, or replaces
  // those that exist (same UID and recurrence identifier).
  static void writeEvents(const std::string& calendarUID, const std::string& ics);

  // Stops the session's calendar service (every process of it, with
  // SIGSTOP) while the result lives, and lets it go on when it goes: the
  // service then answers nothing, as one that hangs or is swamped.
  class PausedCalendarService {
   public:
    explicit PausedCalendarService(std::vector<int> processes);
    ~PausedCalendarService();
    PausedCalendarService(PausedCalendarService&& other) noexcept : processes_(std::move(other.processes_)) {
      other.processes_.clear();
    }
    PausedCalendarService& operator=(PausedCalendarService&&) = delete;
    bool pausedAny() const { return !processes_.empty(); }

   private:
    std::vector<int> processes_;
  };
  PausedCalendarService pauseCalendarService() const;

  // The path of a committed calendar fixture (tests/fixtures/calendars).
  static std::string fixture(const std::string& name);
  static std::string readText(const std::string& path);

  // Runs the GLib main loop until `done` holds; false after `limit` of real
  // time.
  static bool iterateUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(60));
  // The same, also running the main queue's work (moving its virtual time
  // on by `step` each round, so gathered notices are delivered).
  static bool pumpUntil(ManualScheduler& scheduler, const std::function<bool()>& done, double step = 0.05,
                        std::chrono::milliseconds limit = std::chrono::seconds(60));

 private:
  void writeSource(const std::string& uid, const std::string& text) const;
  std::string home_;
  std::string configHome_;
  std::string dataHome_;
};

}  // namespace wf::test
