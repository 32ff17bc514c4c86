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
    {"the fourth day of events whose length is a DURATION", "Europe/Berlin", 3, 20, 3, 21},
    {"a day with an all-day event without an end", "Europe/Berlin", 3, 11, 3, 12},
    {"a day in Tokyo", "Asia/Tokyo", 3, 6, 3, 7},
    {"a week in London", "Europe/London", 3, 24, 3, 31},
    {"next January in Berlin", "Europe/Berlin", 1, 1, 2, 1},
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.name; }

class EdsOccurrences : public testing::TestWithParam<Window> {};

// The calendars and the fixture each holds.
const std::pair<const char*, const char*> calendarFiles[] = {
    {"work", "work.ics"}, {"home", "home.ics"}, {"series", "series.ics"}};

std::vector<ReferenceOccurrence> referenceOf(Date start, Date end, const std::string& zone) {
  std::vector<ReferenceOccurrence> found;
  for (const auto& [calendar, file] : calendarFiles) {
    auto some = test::referenceOccurrences(EdsTestSession::readText(EdsTestSession::fixture(file)), start, end, zone);
    found.insert(found.end(), some.begin(), some.end());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<ReferenceOccurrence> comparable(const std::vector<CalendarEvent>& events) {
  std::vector<ReferenceOccurrence> out;
  for (const auto& e : events) {
    out.push_back({e.details->externalIdentifier.value_or(""), e.details->title.value_or(""), e.start, e.end, e.isAllDay});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_P(EdsOccurrences, MatchAnIndependentExpansion) {
  const Window& w = GetParam();
  EdsTestSession session;
  for (const auto& [calendar, file] : calendarFiles) {
    session.addCalendar(calendar, calendar, "local-stub", EdsTestSession::fixture(file));
  }

  const TimeZone zone = *TimeZone::named(w.shownIn);
  const auto calendar = Calendar::gregorian(zone);
  // Months before March are those of the next year.
  const Date start = *calendar.date(w.fromMonth < 3 ? 2026 : 2025, w.fromMonth, w.fromDay);
  const Date end = *calendar.date(w.toMonth < 3 ? 2026 : 2025, w.toMonth, w.toDay);
  const auto expected = referenceOf(start, end, w.shownIn);
  ASSERT_FALSE(expected.empty());

  ManualScheduler scheduler;
  EdsCalendarStore::Options options;
  options.serviceWaitSeconds = 1e6;
  options.currentTimeZone = [zone] { return zone; };
  EdsCalendarStore store(scheduler, options);
  const std::vector<std::string> calendars{"work", "home", "series"};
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
