// The calendar backend inside the application's own event loop: Qt's loop
// runs on GLib here, so the service's answers arrive without a thread of
// our own and the store's notices come through the Qt main queue.
#include <QAbstractEventDispatcher>

#include <gtest/gtest.h>

#include "platform/base/calendar.h"
#include "platform/linux/eds_calendar_store.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/posix/posix_process_runner.h"
#include "platform/posix/system_clock.h"
#include "tests/support/eds_test_session.h"
#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::EdsTestSession;

// Follows one all-day event through access, first load and an outside change, turning the real Qt
// loop between steps.
TEST(EdsCalendarStoreOnQt, NoticesArriveThroughTheQtMainQueue) {
  ASSERT_TRUE(QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"))
      << "Qt's event loop does not run on GLib (QT_NO_GLIB?): the calendar service's answers would never arrive";
  EdsTestSession session;
  session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));

  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  const auto calendar = Calendar::gregorian(berlin);
  const Date day = *calendar.date(2025, 3, 14);
  const Date next = *calendar.date(2025, 3, 15);

  SystemClock clock;
  QtMainQueue mainQueue(clock);
  EdsCalendarStore::Options options;
  // Pins the shown zone to the one `day` and `next` are computed in, so the all-day event fills
  // exactly that window whatever zone the machine uses.
  options.currentTimeZone = [berlin] { return berlin; };
  EdsCalendarStore store(mainQueue, options);
  int notices = 0;
  bool allOnMainThread = true;
  // The handler captures locals by reference; they are declared before `subscription` and so
  // outlive it.
  auto subscription = store.onStoreChanged([&] {
    ++notices;
    allOnMainThread = allOnMainThread && mainQueue.isMainThread();
  });
  // Asking is also what starts loading the window, so the first call has a side effect the later
  // waits depend on.
  auto titles = [&] {
    std::vector<std::string> out;
    for (const auto& event : store.events(day, next, {"work"})) out.push_back(event.details->title.value_or(""));
    return out;
  };

  ASSERT_TRUE(test::turnQtLoopUntil([&] { return store.authorizationStatus() == CalendarAuthorization::fullAccess; }));
  ASSERT_TRUE(test::turnQtLoopUntil([&] { return notices > 0; }));
  // Counted before the first question, so the next wait ends only on a newer notice, not on the
  // one that followed access.
  int seen = notices;
  EXPECT_TRUE(titles().empty());
  ASSERT_TRUE(test::turnQtLoopUntil([&] { return notices > seen; }));
  EXPECT_EQ(titles(), std::vector<std::string>{"Team offsite"});

  test::TempDir dir;
  // Reuses the UID of the loaded event, so the title must be replaced: still one entry, not two.
  // DTEND is exclusive, which keeps the event on 14 March alone.
  const auto file = dir.write("change.ics",
                              "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:offsite@example.com\n"
                              "DTSTAMP:20250102T000000Z\nDTSTART;VALUE=DATE:20250314\nDTEND;VALUE=DATE:20250315\n"
                              "SUMMARY:Offsite moved online\nEND:VEVENT\nEND:VCALENDAR\n");
  // Taken before the writer runs, so a notice its change causes is counted as new.
  seen = notices;
  auto written = PosixProcessRunner().runCapturingOutput(WF_EDS_EVENT_WRITER, {"work", file});
  ASSERT_TRUE(written.has_value() && written->status.succeeded());
  ASSERT_TRUE(test::turnQtLoopUntil([&] { return notices > seen; }));
  EXPECT_EQ(titles(), std::vector<std::string>{"Offsite moved online"});
  // The flag stays false once any notice arrives off the main thread, so one check at the end
  // covers them all.
  EXPECT_TRUE(allOnMainThread);
}

}  // namespace
}  // namespace wf
