// The calendar service's occurrences, as the store answers with them, held
// against an independent expansion of the same files with plain libical:
// one table of windows and zones, run through both.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/calendar.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/linux/eds_calendar_store.h"
#include "tests/support/eds_test_session.h"
#include "tests/support/ical_reference_occurrences.h"

namespace wf {
namespace {

using test::EdsTestSession;
using test::ReferenceOccurrence;

struct Window {
  const char* name;
  const char* shownIn;
  // Days in the shown zone, the end excluded.
  int fromMonth, fromDay, toMonth, toDay;
};

const Window windows[] = {
    {"March in Berlin", "Europe/Berlin", 3, 1, 4, 1},
    {"March in New York", "America/New_York", 3, 1, 4, 1},
    {"the day a moved occurrence left", "Europe/Berlin", 3, 12, 3, 13},
    {"the day a moved occurrence arrived", "Europe/Berlin", 3, 13, 3, 14},
    {"the week summer time starts in Berlin", "Europe/Berlin", 3, 27, 4, 3},
    {"the week summer time starts in New York", "America/New_York", 3, 7, 3, 14},
    {"the second day of a two-day event", "Europe/Berlin", 3, 21, 3, 22},
    {"a day with an all-day event without an end", "Europe/Berlin", 3, 11, 3, 12},
    {"a day in Tokyo", "Asia/Tokyo", 3, 6, 3, 7},
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.name; }

class EdsOccurrences : public testing::TestWithParam<Window> {};

std::vector<ReferenceOccurrence> referenceOf(Date start, Date end, const std::string& zone) {
  auto found = test::referenceOccurrences(EdsTestSession::readText(EdsTestSession::fixture("work.ics")), start, end, zone);
  auto home = test::referenceOccurrences(EdsTestSession::readText(EdsTestSession::fixture("home.ics")), start, end, zone);
  found.insert(found.end(), home.begin(), home.end());
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<ReferenceOccurrence> comparable(const std::vector<CalendarEvent>& events) {
  std::vector<ReferenceOccurrence> out;
  for (const auto& e : events) {
    out.push_back({e.externalIdentifier.value_or(""), e.title.value_or(""), e.start, e.end, e.isAllDay});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_P(EdsOccurrences, MatchAnIndependentExpansion) {
  const Window& w = GetParam();
  EdsTestSession session;
  session.addCalendar("work", "Work", "local-stub", EdsTestSession::fixture("work.ics"));
  session.addCalendar("home", "Home", "local-stub", EdsTestSession::fixture("home.ics"));

  const TimeZone zone = *TimeZone::named(w.shownIn);
  const auto calendar = Calendar::gregorian(zone);
  const Date start = *calendar.date(2025, w.fromMonth, w.fromDay);
  const Date end = *calendar.date(2025, w.toMonth, w.toDay);
  const auto expected = referenceOf(start, end, w.shownIn);
  ASSERT_FALSE(expected.empty());

  ManualScheduler scheduler;
  EdsCalendarStore::Options options;
  options.serviceWaitSeconds = 1e6;
  options.currentTimeZone = [zone] { return zone; };
  EdsCalendarStore store(scheduler, options);
  const std::vector<std::string> calendars{"work", "home"};
  // Loading is announced; a zone the file defines arrives a little later,
  // so wait for the answer to settle on the expansion (or the bound).
  EdsTestSession::pumpUntil(scheduler, [&] { return comparable(store.events(start, end, calendars)) == expected; },
                            0.05, std::chrono::seconds(30));
  EXPECT_EQ(comparable(store.events(start, end, calendars)), expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, EdsOccurrences, testing::ValuesIn(windows),
                         [](const testing::TestParamInfo<Window>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace wf
