/*
 * Converts between elapsed seconds and the wall clock of one zone, and searches for the instant at
 * which that clock changes. The search compares offsets a week apart and then bisects the week in
 * which they differ; each offset comes from building the wall-clock time and counting its fields
 * back into seconds.
 */
#include "platform/linux/eds_zone_clock.h"

#include <algorithm>

namespace wf {

GRef<ICalTime> EdsZoneClock::time(time_t seconds) const {
  auto time = GRef<ICalTime>::adopt(i_cal_time_new_from_timet_with_zone(seconds, FALSE, zone_));
  // The fields are the zone's, but the time is not always marked so.
  i_cal_time_set_timezone(time.get(), zone_);
  i_cal_time_set_is_daylight(time.get(), FALSE);
  return time;
}

GRef<ICalTime> EdsZoneClock::wallClock(Day day, std::int64_t secondOfDay) const {
  auto time = GRef<ICalTime>::adopt(i_cal_time_new_null_time());
  i_cal_time_set_date(time.get(), static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                      static_cast<int>(static_cast<unsigned>(day.day())));
  i_cal_time_set_time(time.get(), static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                      static_cast<int>(secondOfDay % 60));
  i_cal_time_set_is_date(time.get(), FALSE);
  i_cal_time_set_timezone(time.get(), zone_);
  return time;
}

std::int64_t EdsZoneClock::offset(time_t at) const {
  // i_cal_time_as_timet ignores the zone and counts the fields as if they were UTC, so the
  // difference is the offset: noon UTC shown as 14:00 gives 7200.
  return static_cast<std::int64_t>(i_cal_time_as_timet(time(at).get())) - at;
}

EdsZoneClock::Day EdsZoneClock::day(Date at) const {
  // TRUE asks for a date alone, taken after the instant is converted into the zone.
  auto time =
      GRef<ICalTime>::adopt(i_cal_time_new_from_timet_with_zone(static_cast<time_t>(at.unixSeconds()), TRUE, zone_));
  return std::chrono::year(i_cal_time_get_year(time.get())) / std::chrono::month(i_cal_time_get_month(time.get())) /
         std::chrono::day(i_cal_time_get_day(time.get()));
}

Date EdsZoneClock::midnight(Day day) const {
  return Date::fromUnix(static_cast<double>(i_cal_time_as_timet_with_zone(wallClock(day, 0).get(), zone_)));
}

std::optional<EdsZoneClock::Change> EdsZoneClock::nextChange(time_t from, time_t to) const {
  if (isUTC()) return std::nullopt;
  for (time_t low = from; low < to;) {
    const time_t high = std::min<time_t>(low + week, to);
    const std::int64_t before = offset(low);
    if (offset(high) == before) {
      low = high;
      continue;
    }
    // The clock changes within (low, high]: find the instant it does.
    time_t unchanged = low, changed = high;
    // Throughout, the offset at unchanged equals before and the offset at changed differs. Once
    // they are one second apart, changed is the first second of the new offset.
    while (changed - unchanged > 1) {
      const time_t middle = unchanged + (changed - unchanged) / 2;
      (offset(middle) == before ? unchanged : changed) = middle;
    }
    return Change{changed, before, offset(changed)};
  }
  return std::nullopt;
}

}  // namespace wf
