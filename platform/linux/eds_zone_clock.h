#pragma once
// The clock of one zone as libical keeps it for a recurrence rule: elapsed
// seconds and the wall-clock times that stand for them, the date an
// instant falls on, the first instant of a date, and where the clock
// changes (summer time beginning or ending).
#include <libecal/libecal.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/base/date.h"
#include "platform/linux/glib_ref.h"

namespace wf {

class EdsZoneClock {
 public:
  using Day = std::chrono::year_month_day;

  explicit EdsZoneClock(ICalTimezone* zone) : zone_(zone) {}

  time_t seconds(ICalTime* time) const { return i_cal_time_as_timet_with_zone(time, zone_); }
  // The wall-clock time at `seconds`, as a calendar file would give it: a
  // time the clock shows twice is read as the later of the two.
  GRef<ICalTime> time(time_t seconds) const;
  // The wall-clock time of a date's seconds since its midnight, marked as
  // the zone's.
  GRef<ICalTime> wallClock(Day day, std::int64_t secondOfDay) const;
  // How far the wall clock is ahead of elapsed time at `at`.
  std::int64_t offset(time_t at) const;
  bool isUTC() const { return zone_ == i_cal_timezone_get_utc_timezone(); }

  // The date an instant falls on.
  Day day(Date at) const;
  // The first instant of a date (its midnight, read as libical reads
  // wall-clock times).
  Date midnight(Day day) const;

  // A change of the clock: from `at` on, it is `after` seconds ahead of
  // elapsed time instead of `before`.
  struct Change {
    time_t at;
    std::int64_t before;
    std::int64_t after;
  };
  // The first change in (from, to]. The clock is read a week apart, so
  // this reads it (to - from) / week + 1 times, and about 20 more for the
  // change found; a change undone within the same week is not seen.
  std::optional<Change> nextChange(time_t from, time_t to) const;
  static constexpr time_t week = 7 * 86400;

 private:
  ICalTimezone* zone_;
};

}  // namespace wf
