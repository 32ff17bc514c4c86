// What a rule's walk is charged for its search, held against what libical
// tries for it: the candidate times libical tries as it iterates the rule
// over a span are counted (tests/support/libical_candidate_times.h), and
// the walk's charge for that span must be no less, so no search runs past
// its budget, and not many times more, so no series that libical expands
// quickly is left out.
#include "platform/linux/eds_rule_walk.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/work_meter.h"
#include "tests/support/case_name.h"
#include "tests/support/libical_candidate_times.h"
#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

// One row of the table below. The test pastes both strings into the text of a VEVENT, so a
// malformed line shows up when that text is parsed or iterated, not when this is compiled.
struct ChargeCase {
  const char* name;
  // The event's DTSTART line, and its RRULE.
  const char* start;
  // Only the value: the test writes "RRULE:" before it, whereas the start above carries its own
  // property name and parameters.
  const char* rule;
  // The span walked from the start, in days.
  double days;
};

// Long spans are written as years of 365.25 days, so 20 years are 7305 days; a fraction of a day
// is fine, as the test turns the span into seconds. None of the rules has a COUNT or UNTIL, so the
// span alone decides how far each is iterated.
const ChargeCase chargeCases[] = {
    {"each year since 1880, all day", "DTSTART;VALUE=DATE:18801225", "FREQ=YEARLY", 146 * 365.25},
    {"the last Sunday of March", "DTSTART;TZID=Europe/Berlin:19260328T090000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
     100 * 365.25},
    {"29 February", "DTSTART;TZID=Europe/Berlin:19240229T090000", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", 100 * 365.25},
    {"every Monday of the year", "DTSTART;TZID=Europe/Berlin:19260104T090000", "FREQ=YEARLY;BYDAY=MO", 30 * 365.25},
    {"the Monday of week 10", "DTSTART;TZID=Europe/Berlin:19260301T090000", "FREQ=YEARLY;BYWEEKNO=10;BYDAY=MO",
     100 * 365.25},
    {"days 100 and 200 of the year", "DTSTART;TZID=Europe/Berlin:19260410T090000", "FREQ=YEARLY;BYYEARDAY=100,200",
     100 * 365.25},
    {"each month since 1900", "DTSTART;TZID=Europe/Berlin:19000115T100000", "FREQ=MONTHLY", 126 * 365.25},
    {"the 31st of the month", "DTSTART;TZID=Europe/Berlin:19260131T090000", "FREQ=MONTHLY;BYMONTHDAY=31",
     100 * 365.25},
    {"the last weekday of the month", "DTSTART;TZID=Europe/London:19260129T160000",
     "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", 100 * 365.25},
    {"every weekday of the month", "DTSTART;TZID=Europe/Berlin:19960101T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR",
     30 * 365.25},
    {"the second Tuesday of every third month", "DTSTART;TZID=Europe/Berlin:19260112T090000",
     "FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU", 100 * 365.25},
    {"each week", "DTSTART;TZID=Europe/Berlin:19260104T100000", "FREQ=WEEKLY", 100 * 365.25},
    {"Mondays and Thursdays", "DTSTART;TZID=Europe/Berlin:19960101T100000", "FREQ=WEEKLY;BYDAY=MO,TH", 30 * 365.25},
    {"weekdays at nine and two, every other week", "DTSTART;TZID=Europe/Berlin:19960101T090000",
     "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR;BYHOUR=9,14", 30 * 365.25},
    {"each day", "DTSTART;TZID=Europe/Berlin:20060101T090000", "FREQ=DAILY", 20 * 365.25},
    {"every third day", "DTSTART;TZID=Europe/Berlin:20060101T090000", "FREQ=DAILY;INTERVAL=3", 20 * 365.25},
    {"weekdays", "DTSTART;TZID=Europe/Berlin:20060102T090000", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", 20 * 365.25},
    {"each day of January", "DTSTART;TZID=Europe/Berlin:20060101T090000", "FREQ=DAILY;BYMONTH=1", 20 * 365.25},
    {"each day at nine and five", "DTSTART;TZID=Europe/Berlin:20060101T090000", "FREQ=DAILY;BYHOUR=9,17",
     20 * 365.25},
    {"each hour of Mondays", "DTSTART;TZID=Europe/Berlin:20240101T000000", "FREQ=HOURLY;BYDAY=MO", 365},
    {"office hours on weekdays", "DTSTART;TZID=Europe/Berlin:20240101T090000",
     "FREQ=HOURLY;BYHOUR=9,10,11,12,13,14,15,16;BYDAY=MO,TU,WE,TH,FR", 365},
    {"office half-hours on weekday mornings", "DTSTART;TZID=Europe/Berlin:20240101T090000",
     "FREQ=MINUTELY;INTERVAL=30;BYHOUR=9,10,11;BYDAY=MO,TU,WE,TH,FR", 365},
    {"on the hour and half past nine", "DTSTART;TZID=Europe/Berlin:20240101T090000",
     "FREQ=MINUTELY;BYMINUTE=0,30;BYHOUR=9", 365},
    {"each Chinese year", "DTSTART;VALUE=DATE:19910101", "RSCALE=CHINESE;FREQ=YEARLY", 30 * 365.25},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChargeCase; without it a failure would print the struct's raw bytes.
void PrintTo(const ChargeCase& c, std::ostream* out) { *out << c.name; }

class EdsRuleWalkCharge : public testing::TestWithParam<ChargeCase> {};

// Iterates the rule with libical under a meter, then asks the walk for its charge over the same
// span from the same start, and holds the charge between a lower and an upper bound.
TEST_P(EdsRuleWalkCharge, ChargesWhatLibicalTries) {
  const ChargeCase& c = GetParam();
  const std::string text = std::string("BEGIN:VEVENT\nUID:rule\n") + c.start + "\nRRULE:" + c.rule + "\nEND:VEVENT\n";
  auto event = GRef<ICalComponent>::adopt(i_cal_component_new_from_string(text.c_str()));
  ASSERT_TRUE(event);
  const EdsZonedTimes times(test::zone("Europe/Berlin"),
                            [](const char* tzid) { return i_cal_timezone_get_builtin_timezone(tzid); });
  auto start = times.serviceStart(event.get());
  auto property = GRef<ICalProperty>::adopt(i_cal_component_get_first_property(event.get(), I_CAL_RRULE_PROPERTY));
  const EdsRuleWalk walk(times, property.get(), start.get());
  const Date from = times.instant(start.get());
  // The span in seconds: 7305 days become 631,152,000.
  const Date to = from.adding(c.days * 86400);

  // Both counts are declared outside the block because they are compared after the meter and the
  // iterator are gone.
  std::uint64_t tried = 0;
  std::size_t yielded = 0;
  {
    // Made before the iterator, so that what libical tries while setting the iterator up is
    // counted too; the charge includes a setup cost to match.
    WorkMeter meter;
    // The rule is bounded at the span's end because the loop below stops only when libical has no
    // more times to give.
    auto iterator = GRef<ICalRecurIterator>::adopt(i_cal_recur_iterator_new(walk.bounded(to).get(), start.get()));
    ASSERT_TRUE(iterator);
    for (;;) {
      auto next = GRef<ICalTime>::adopt(i_cal_recur_iterator_next(iterator.get()));
      // libical marks the end of a rule with a null time rather than a null pointer, so both are
      // checked.
      if (!next || i_cal_time_is_null_time(next.get())) break;
      ++yielded;
    }
    // Read while the meter still exists, before the block ends.
    tried = meter.steps();
  }
  // If nothing were counted, tried would stay 0 and the lower bound would pass for whatever the
  // walk charged.
  ASSERT_TRUE(test::libicalCandidateTimesCounted());
  ASSERT_GT(yielded, 0u);
  // The walk's charge for making the iterator and searching the span.
  const std::size_t charged = walk.setupCost() + walk.candidates(from, to);
  // The setup cost counts towards this bound, so it can make up for a search charged slightly low.
  EXPECT_GE(charged, tried) << "libical tried more than the walk is charged";
  // The setup cost stands on both sides and cancels out, leaving candidates() at most ten times
  // what was tried: for 500 tried, up to 5000 pass.
  EXPECT_LE(charged, 10 * tried + walk.setupCost()) << "libical tried " << tried << " for " << yielded;
}

// The last argument supplies the test names, since googletest accepts neither the spaces nor the
// commas of the case names. A row added to the table runs without further registration.
INSTANTIATE_TEST_SUITE_P(Rules, EdsRuleWalkCharge, testing::ValuesIn(chargeCases), test::CaseName{});

}  // namespace
}  // namespace wf
