#pragma once
// Named time zones and wall-clock instants for tests. An unknown zone or an
// impossible date throws, so a mistake in a test fails it loudly.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/calendar.h"
#include "platform/base/date.h"
#include "platform/base/time_zone.h"

namespace wf::test {

inline TimeZone zone(std::string_view identifier) {
  auto found = TimeZone::named(identifier);
  if (!found) throw std::invalid_argument("unknown time zone " + std::string(identifier));
  return *found;
}

// The instant showing this wall-clock time in `timeZone` (Gregorian calendar).
inline Date at(const TimeZone& timeZone, int year, int month, int day, int hour = 0, int minute = 0,
               int second = 0) {
  auto date = Calendar::gregorian(timeZone).date(year, month, day, hour, minute, second);
  if (!date) throw std::out_of_range("no such date");
  return *date;
}

inline Date at(std::string_view zoneIdentifier, int year, int month, int day, int hour = 0, int minute = 0,
               int second = 0) {
  return at(zone(zoneIdentifier), year, month, day, hour, minute, second);
}

}  // namespace wf::test
