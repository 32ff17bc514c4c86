#include "platform/linux/eds_calendar_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/diagnostics.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/linux/eds_series_expander.h"
#include "platform/posix/posix_process_runner.h"
#include "tests/support/eds_test_session.h"
#include "tests/support/eds_view_starts.h"
#include "tests/support/ical_reference_occurrences.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

using test::EdsTestSession;

TimeZone berlin() { return test::zone("Europe/Berlin"); }

Date at(int year, int month, int day, int hour = 0, int minute = 0) {
  return test::at(berlin(), year, month, day, hour, minute);
}

Date utc(int year, int month, int day, int hour = 0, int minute = 0) {
  return test::at(TimeZone::utc(), year, month, day, hour, minute);
}

const Date march = at(2025, 3, 1);
const Date april = at(2025, 4, 1);

EdsCalendarStore::Options options() {
  EdsCalendarStore::Options options;
  // The scheduler's virtual time runs ahead of real time while a test waits
  // for the service; only the test of the bound itself keeps it short.
  options.serviceWaitSeconds = 1e6;
  options.currentTimeZone = [] { return berlin(); };
  return options;
}

// The store on a virtual main queue, with the service's work done by
// iterating the GLib loop, and the notices it sent.
struct Harness {
  EdsTestSession session;
  ManualScheduler scheduler;
  std::unique_ptr<EdsCalendarStore> store;
  int notices = 0;
  Subscription subscription;

  void start(EdsCalendarStore::Options storeOptions = options()) {
    store = std::make_unique<EdsCalendarStore>(scheduler, std::move(storeOptions));
    subscription = store->onStoreChanged([this] { ++notices; });
  }
  bool pumpUntil(const std::function<bool()>& done) { return EdsTestSession::pumpUntil(scheduler, done); }
  // Waits for the service's first answer and the notice that follows it.
  bool waitForAccess() {
    const bool answered =
        pumpUntil([&] { return store->authorizationStatus() != CalendarAuthorization::notDetermined; });
    scheduler.advance(1);
    return answered;
  }
  // Asks for the window, then waits for the notice that it is loaded.
  std::vector<CalendarEvent> load(Date start, Date end, const std::vector<std::string>& calendars) {
    const int before = notices;
    store->events(start, end, calendars);
    EXPECT_TRUE(pumpUntil([&] { return notices > before; }));
    return store->events(start, end, calendars);
  }
  std::vector<std::string> titles(Date start, Date end, const std::vector<std::string>& calendars) {
    std::vector<std::string> out;
    for (const auto& event : store->events(start, end, calendars)) out.push_back(event.details->title.value_or(""));
    return out;
  }
};

bool requestAccess(Harness& h) {
  std::optional<bool> answer;
  h.store->requestFullAccess([&](bool granted) {
    EXPECT_TRUE(h.scheduler.isMainThread());
    answer = granted;
  });
  EXPECT_TRUE(h.pumpUntil([&] { return answer.has_value(); }));
  return answer.value_or(false);
}

TEST(EdsCalendarStore, ListsTheDesktopsEnabledCalendarsWithTheirAccounts) {
  Harness h;
  h.session.addAccount("acme", "Acme");
  h.session.addCalendar("work", "Work", "acme", EdsTestSession::fixture("work.ics"));
  h.session.addCalendar("home", "Home", "local-stub", EdsTestSession::fixture("home.ics"));
  h.session.addCalendar("archive", "Archive", "local-stub", "", /*enabled=*/false);
  h.start();
  // Nothing is known before the service has answered.
  EXPECT_EQ(h.store->authorizationStatus(), CalendarAuthorization::notDetermined);
  EXPECT_TRUE(h.store->calendars().empty());

  ASSERT_TRUE(h.waitForAccess());
  EXPECT_EQ(h.store->authorizationStatus(), CalendarAuthorization::fullAccess);
  auto calendars = h.store->calendars();
  std::sort(calendars.begin(), calendars.end(),
            [](const CalendarInfo& a, const CalendarInfo& b) { return a.identifier < b.identifier; });
  // The service's own calendars are there too.
  EXPECT_EQ(calendars, (std::vector<CalendarInfo>{
                           {"birthdays", "Birthdays & Anniversaries", "Contacts"},
                           {"home", "Home", "On This Computer"},
                           {"system-calendar", "Personal", "On This Computer"},
                           {"work", "Work", "Acme"},
                       }));
  EXPECT_EQ(h.store->calendar("work"), (CalendarInfo{"work", "Work", "Acme"}));
  EXPECT_EQ(h.store->calendar("archive"), std::nullopt);
  EXPECT_TRUE(h.pumpUntil([&] { return h.notices > 0; }));
  EXPECT_TRUE(requestAccess(h));
}

TEST(EdsCalendarStore, LoadsAWindowInTheBackgroundAndSaysSoOnce) {
  Harness h;
  h.session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));
  h.session.addCalendar("home", "Home", "local-stub", EdsTestSession::fixture("home.ics"));
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  ASSERT_TRUE(h.pumpUntil([&] { return h.notices > 0; }));
  const int before = h.notices;

  // The first answer is what is known so far: nothing.
  EXPECT_TRUE(h.store->events(march, april, {"work", "home", "unknown"}).empty());
  ASSERT_TRUE(h.pumpUntil([&] { return h.notices > before; }));
  // Both calendars load, each announcing itself; the zone "Custom Eastern"
  // comes after the work calendar and puts its call at 15:00 UTC.
  const auto work = test::referenceOccurrences(EdsTestSession::readText(EdsTestSession::fixture("work.ics")), march,
                                               april, "Europe/Berlin");
  ASSERT_TRUE(h.pumpUntil([&] {
    const auto found = h.store->events(march, april, {"work", "home"});
    return found.size() == work.size() + 12 &&
           std::any_of(found.begin(), found.end(), [](const CalendarEvent& e) { return e.start == utc(2025, 3, 25, 15); });
  }));
  h.scheduler.advance(1);
  const auto all = h.store->events(march, april, {"work", "home", "unknown"});
  for (const auto& event : all) {
    SCOPED_TRACE(event.details->title.value_or(""));
    EXPECT_TRUE(event.calendarIdentifier == "work" || event.calendarIdentifier == "home");
    EXPECT_EQ(event.calendarTitle, event.calendarIdentifier == "work" ? "Work" : "Home");
  }
  // A narrower question inside the loaded window is answered at once and
  // loads nothing again.
  const int loaded = h.notices;
  EXPECT_EQ(h.titles(at(2025, 3, 11), at(2025, 3, 12), {"home"}),
            (std::vector<std::string>{"Bin day", "Dentist"}));
  h.scheduler.advance(5);
  EXPECT_EQ(h.notices, loaded);
}

TEST(EdsCalendarStore, OccurrencesCarryTheirTimesTextsAndPeople) {
  Harness h;
  h.session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  h.load(march, april, {"work"});
  // The zone the file defines itself arrives after the first load.
  auto find = [&](const std::string& uid, Date start) -> std::optional<CalendarEvent> {
    for (const auto& e : h.store->events(march, april, {"work"})) {
      if (e.details->externalIdentifier == uid && e.start == start) return e;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(h.pumpUntil([&] { return find("vendor-call@example.com", utc(2025, 3, 25, 15)).has_value(); }));

  struct Case {
    const char* name;
    const char* uid;
    Date start;
    std::optional<Date> end;  // none: no such occurrence
  };
  const Case cases[] = {
      {"weekly in New York, before its summer time", "standup-ny@example.com", utc(2025, 3, 3, 14, 30),
       utc(2025, 3, 3, 15)},
      {"weekly in New York, after its summer time began", "standup-ny@example.com", utc(2025, 3, 10, 13, 30),
       utc(2025, 3, 10, 14)},
      {"the excluded Monday", "standup-ny@example.com", utc(2025, 3, 17, 13, 30), std::nullopt},
      {"the moved occurrence at its new time", "design-review@example.com", utc(2025, 3, 13, 15),
       utc(2025, 3, 13, 16)},
      {"the slot the moved occurrence left", "design-review@example.com", utc(2025, 3, 12, 13), std::nullopt},
      {"daily in Berlin, the day before its summer time", "morning-sync@example.com", utc(2025, 3, 29, 7),
       utc(2025, 3, 29, 7, 15)},
      {"daily in Berlin, the day its summer time begins", "morning-sync@example.com", utc(2025, 3, 30, 6),
       utc(2025, 3, 30, 6, 15)},
      {"all day: midnight to the last second of the day", "offsite@example.com", at(2025, 3, 14),
       at(2025, 3, 15).adding(-1)},
      {"all day over two days", "conference@example.com", at(2025, 3, 20), at(2025, 3, 22).adding(-1)},
      {"a floating time is read in the shown zone", "lunch@example.com", at(2025, 3, 6, 12), at(2025, 3, 6, 13)},
      {"a zone the file defines itself", "vendor-call@example.com", utc(2025, 3, 25, 15), utc(2025, 3, 25, 15, 30)},
      {"outside the window", "last-year@example.com", utc(2024, 3, 11, 15), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = find(c.uid, c.start);
    ASSERT_EQ(found.has_value(), c.end.has_value());
    if (!found) continue;
    EXPECT_EQ(found->end, *c.end);
    EXPECT_EQ(found->isAllDay, std::string_view(c.uid) == "offsite@example.com" ||
                                   std::string_view(c.uid) == "conference@example.com");
  }
  EXPECT_EQ(find("design-review@example.com", utc(2025, 3, 13, 15))->details->title, "Design review (moved)");

  auto planning = find("planning@example.com", utc(2025, 3, 11, 15));
  ASSERT_TRUE(planning);
  EXPECT_EQ(planning->details->eventIdentifier, "planning@example.com");
  EXPECT_EQ(planning->details->title, "Quarterly planning");
  EXPECT_EQ(planning->details->location, "https://acme.zoom.us/j/123456789?pwd=abc");
  EXPECT_EQ(planning->details->notes, "Agenda: numbers first.\nThen the roadmap.");
  EXPECT_EQ(planning->details->url, "https://intranet.example.com/planning");
  EXPECT_EQ(planning->details->organizer, (CalendarParticipant{"Ada Lovelace", "mailto:ada@example.com"}));
  EXPECT_EQ(planning->details->attendees, (std::vector<CalendarParticipant>{
                                              {"Grace Hopper", "mailto:grace@example.com"},
                                              {std::nullopt, "MAILTO:linus@example.com"},
                                              {"Room 4", "mailto:room4@example.com"},
                                          }));
  auto lunch = find("lunch@example.com", at(2025, 3, 6, 12));
  ASSERT_TRUE(lunch);
  EXPECT_EQ(lunch->details->organizer, std::nullopt);
  EXPECT_TRUE(lunch->details->attendees.empty());
  EXPECT_EQ(lunch->details->location, std::nullopt);
}

TEST(EdsCalendarStore, ABurstOfChangesReachesObserversAsOneNotice) {
  Harness h;
  h.session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  const auto before = h.load(march, april, {"work"}).size();
  h.scheduler.advance(1);
  const int notices = h.notices;

  std::string ics = "BEGIN:VCALENDAR\nVERSION:2.0\n";
  for (int day = 3; day <= 7; ++day) {
    ics += "BEGIN:VEVENT\nUID:burst-" + std::to_string(day) + "@example.com\nDTSTAMP:20250101T000000Z\n" +
           "DTSTART:2025030" + std::to_string(day) + "T100000Z\nDTEND:2025030" + std::to_string(day) +
           "T110000Z\nSUMMARY:Burst " + std::to_string(day) + "\nEND:VEVENT\n";
  }
  ics += "END:VCALENDAR\n";
  EdsTestSession::writeEvents("work", ics);

  // The service's reports arrive; the main queue has not had its turn yet.
  ASSERT_TRUE(EdsTestSession::iterateUntil([&] { return h.store->events(march, april, {"work"}).size() == before + 5; }));
  EXPECT_EQ(h.notices, notices);
  h.scheduler.advance(options().noticeLatency);
  EXPECT_EQ(h.notices, notices + 1);
  h.scheduler.advance(5);
  EXPECT_EQ(h.notices, notices + 1);
}

TEST(EdsCalendarStore, ACalendarAddedWhileRunningAppearsWithItsEvents) {
  Harness h;
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  h.scheduler.advance(1);
  const int notices = h.notices;

  EdsTestSession::createCalendar("projects", "Projects");
  ASSERT_TRUE(h.pumpUntil([&] { return h.store->calendar("projects").has_value(); }));
  EXPECT_EQ(h.store->calendar("projects"), (CalendarInfo{"projects", "Projects", "On This Computer"}));
  EXPECT_TRUE(h.pumpUntil([&] { return h.notices > notices; }));

  EdsTestSession::writeEvents("projects", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:kickoff@example.com\n"
                                          "DTSTAMP:20250101T000000Z\nDTSTART:20250312T090000Z\n"
                                          "DTEND:20250312T100000Z\nSUMMARY:Kickoff\nEND:VEVENT\nEND:VCALENDAR\n");
  h.load(march, april, {"projects"});
  EXPECT_EQ(h.titles(march, april, {"projects"}), std::vector<std::string>{"Kickoff"});
}

TEST(EdsCalendarStore, AChangeWrittenByAnotherProgramReachesTheStore) {
  Harness h;
  h.session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  h.load(at(2025, 3, 14), at(2025, 3, 15), {"work"});
  EXPECT_EQ(h.titles(at(2025, 3, 14), at(2025, 3, 15), {"work"}), std::vector<std::string>{"Team offsite"});
  const int notices = h.notices;

  test::TempDir dir;
  const auto file = dir.write("change.ics",
                              "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:offsite@example.com\n"
                              "DTSTAMP:20250102T000000Z\nDTSTART;VALUE=DATE:20250314\nDTEND;VALUE=DATE:20250315\n"
                              "SUMMARY:Team offsite in Lisbon\nEND:VEVENT\nBEGIN:VEVENT\nUID:late@example.com\n"
                              "DTSTAMP:20250102T000000Z\nDTSTART:20250314T170000Z\nDTEND:20250314T180000Z\n"
                              "SUMMARY:Late call\nEND:VEVENT\nEND:VCALENDAR\n");
  auto written = PosixProcessRunner().runCapturingOutput(WF_EDS_EVENT_WRITER, {"work", file});
  ASSERT_TRUE(written.has_value());
  ASSERT_TRUE(written->status.succeeded());

  ASSERT_TRUE(h.pumpUntil([&] { return h.notices > notices && h.store->events(at(2025, 3, 14), at(2025, 3, 15), {"work"}).size() == 2; }));
  EXPECT_EQ(h.titles(at(2025, 3, 14), at(2025, 3, 15), {"work"}),
            (std::vector<std::string>{"Team offsite in Lisbon", "Late call"}));
}

// A received invitation that repeats every minute with a description of a
// megabyte, over the longest window the meetings ask for.
TEST(EdsCalendarStore, ASeriesRepeatingEveryMinuteIsCutAtTheBoundAndSharesOneCopyOfItsDetails) {
  test::TempDir dir;
  const std::string description(1 << 20, 'x');
  Harness h;
  h.session.addCalendar("invites", "Invites", "local-stub",
                        dir.write("invites.ics", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:every-minute@example.com\n"
                                                 "DTSTAMP:20250101T000000Z\nDTSTART:20250101T000000Z\n"
                                                 "RRULE:FREQ=MINUTELY\nSUMMARY:Every minute\nDESCRIPTION:" +
                                                     description + "\nEND:VEVENT\nEND:VCALENDAR\n"));
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  DiagnosticCapture log;
  const auto found = h.load(at(2025, 3, 10), at(2025, 3, 18), {"invites"});

  ASSERT_EQ(found.size(), EdsSeriesExpander::maxOccurrencesOfOneSeries);
  EXPECT_EQ(found.front().start, at(2025, 3, 10));
  EXPECT_EQ(found.back().start, at(2025, 3, 10).adding(60.0 * (found.size() - 1)));
  EXPECT_TRUE(std::all_of(found.begin(), found.end(), [&](const CalendarEvent& e) {
    return e.details.owner() == found.front().details.owner() && e.calendarTitle == "Invites";
  }));
  EXPECT_EQ(found.front().details->notes, description);
  EXPECT_TRUE(log.contains("Could not expand the calendar event every-minute@example.com: more than"));
}

TEST(EdsCalendarStore, ARegistryWithoutCalendarsIsUnavailableUntilOneAppears) {
  Harness h;
  h.session.disableBuiltInCalendars();
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  EXPECT_EQ(h.store->authorizationStatus(), CalendarAuthorization::unavailable);
  EXPECT_TRUE(h.store->calendars().empty());
  EXPECT_FALSE(requestAccess(h));
  h.scheduler.advance(1);
  const int notices = h.notices;

  EdsTestSession::createCalendar("first", "First");
  ASSERT_TRUE(h.pumpUntil([&] { return h.store->authorizationStatus() == CalendarAuthorization::fullAccess; }));
  EXPECT_TRUE(h.pumpUntil([&] { return h.notices > notices; }));
  EXPECT_EQ(h.store->calendars(), (std::vector<CalendarInfo>{{"first", "First", "On This Computer"}}));
  EXPECT_TRUE(requestAccess(h));
}

TEST(EdsCalendarStore, AServiceThatAnswersLateIsUnavailableUntilItDoes) {
  Harness h;
  DiagnosticCapture diagnostics;
  auto impatient = options();
  impatient.serviceWaitSeconds = 0;
  h.start(impatient);
  // The bound runs out before the service can have answered.
  h.scheduler.runUntilIdle();
  EXPECT_EQ(h.store->authorizationStatus(), CalendarAuthorization::unavailable);
  EXPECT_TRUE(diagnostics.contains("The calendar service did not answer in time"));
  EXPECT_FALSE(requestAccess(h));
  const int notices = h.notices;

  // Its answer is still taken when it comes.
  ASSERT_TRUE(h.pumpUntil([&] { return h.store->authorizationStatus() == CalendarAuthorization::fullAccess; }));
  EXPECT_TRUE(h.pumpUntil([&] { return h.notices > notices; }));
  EXPECT_FALSE(h.store->calendars().empty());
  EXPECT_TRUE(requestAccess(h));
}

// GLib ends the whole process when the service's client library asks for
// a settings schema that is not installed (as with an XDG_DATA_DIRS that
// names no system folder). The store looks first and says calendars are
// unavailable instead. GLib reads the schema folders once per process, so
// the case runs in a process of its own.
TEST(EdsCalendarStore, WithoutTheServicesSettingsCalendarsAreUnavailable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EdsTestSession session;
  EXPECT_EXIT(
      {
        const char* home = std::getenv("HOME");
        ::setenv("XDG_DATA_DIRS", (std::string(home ? home : "/nonexistent") + "/nothing-installed").c_str(), 1);
        ::unsetenv("GSETTINGS_SCHEMA_DIR");
        DiagnosticCapture diagnostics;
        ManualScheduler scheduler;
        EdsCalendarStore store(scheduler, options());
        int notices = 0;
        auto subscription = store.onStoreChanged([&] { ++notices; });
        std::optional<bool> granted;
        store.requestFullAccess([&](bool answer) { granted = answer; });
        scheduler.advance(1);
        const bool said = diagnostics.contains(
            "The calendar service is unavailable: its settings schema org.gnome.Evolution.DefaultSources is not "
            "installed");
        const bool unavailable = store.authorizationStatus() == CalendarAuthorization::unavailable &&
                                 store.calendars().empty() && granted == false && notices == 1;
        std::exit(said && unavailable ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Starting a calendar's view waits for the service's answer. A service
// that hangs just then (stopped here as the view starts) holds up neither
// the loop nor the calendar for ever: the start waits on a thread of its
// own, the view is given up at the bound and said so, and once the service
// goes on, asking again loads the calendar. The service's answers are
// awaited on GLib's loop alone, the virtual clock standing still but where
// the test moves it past the bound.
TEST(EdsCalendarStore, AServiceThatHangsAsAViewStartsHoldsNothingUpAndIsGivenUpAtTheBound) {
  Harness h;
  DiagnosticCapture diagnostics;
  h.session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));
  auto bounded = options();
  bounded.serviceWaitSeconds = 30;
  h.start(bounded);
  ASSERT_TRUE(EdsTestSession::iterateUntil(
      [&] { return h.store->authorizationStatus() == CalendarAuthorization::fullAccess; }));

  std::optional<EdsTestSession::PausedCalendarService> paused;
  test::beforeNextViewStart([&] { paused.emplace(h.session.pauseCalendarService()); });
  const int starts = test::viewStartsBegun();
  EXPECT_TRUE(h.store->events(march, april, {"work"}).empty());
  ASSERT_TRUE(EdsTestSession::iterateUntil([&] { return test::viewStartsBegun() > starts; }));
  ASSERT_TRUE(paused && paused->pausedAny());
  EXPECT_NE(test::lastViewStartThread(), std::this_thread::get_id());
  // The loop turns while the service says nothing.
  for (int i = 0; i < 10; ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_FALSE(diagnostics.contains("Could not read the calendar"));

  h.scheduler.advance(bounded.serviceWaitSeconds + 1);
  EXPECT_TRUE(diagnostics.contains("Could not read the calendar Work: the calendar service did not answer in time"));
  EXPECT_TRUE(h.store->events(march, april, {"work"}).empty());

  paused.reset();
  h.store->requestFullAccess([](bool) {});
  EXPECT_TRUE(EdsTestSession::iterateUntil([&] { return !h.store->events(march, april, {"work"}).empty(); }));
}

TEST(EdsCalendarStore, GoingAwayWithWorkPendingLeavesNothingBehind) {
  Harness h;
  h.session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  // Connecting and loading have begun, and a notice is due.
  h.store->events(march, april, {"work", "system-calendar"});
  h.store->requestFullAccess([](bool) {});
  h.store.reset();

  // A second store sees the same calendar through to the end, so the first
  // one's answers have all come back by then.
  h.start();
  ASSERT_TRUE(h.waitForAccess());
  EXPECT_FALSE(h.load(march, april, {"work"}).empty());
  h.scheduler.advance(5);
}

}  // namespace
}  // namespace wf
