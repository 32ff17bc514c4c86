#include "app/meetings/meeting_date_format.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/calendar.h"
#include "platform/base/text.h"
#include "platform/base/work_meter.h"

namespace wf {
namespace {

std::string decimal(long value) { return std::to_string(value); }

std::string padded(long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
  return buffer;
}

std::string ordinalSuffix(int day) {
  const int lastTwo = day % 100;
  if (lastTwo >= 11 && lastTwo <= 13) return "th";
  switch (day % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

// Every token's text for one instant, in the order of meetingDateTokens.
std::array<std::string, meetingDateTokens.size()> tokenValues(Date date, const TimeZone& zone) {
  const auto parts = Calendar::gregorian(zone).components(date);
  const int offset = zone.secondsFromUtc(date);
  // "-" only for a westward offset of at least a minute: the minutes are
  // cut toward zero, so -30 s is written as +00:00.
  const std::string sign = offset < -59 ? "-" : "+";
  const int offsetMinutes = std::abs(offset) / 60;
  const std::string offsetHours = padded(offsetMinutes / 60, 2);
  const std::string offsetRest = padded(offsetMinutes % 60, 2);
  const int hour12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
  const std::string_view month = meetingMonthNames.at(static_cast<std::size_t>(parts.month - 1));
  const std::string_view weekday = meetingWeekdayNames.at(static_cast<std::size_t>(parts.weekday - 1));
  return {
      padded(parts.year, 4),                      // YYYY
      std::string(month),                         // MMMM
      std::string(weekday),                       // dddd
      std::string(month.substr(0, 3)),           // MMM
      std::string(weekday.substr(0, 3)),         // ddd
      padded(parts.year % 100, 2),                // YY
      padded(parts.month, 2),                     // MM
      decimal(parts.day) + ordinalSuffix(parts.day),  // Do
      padded(parts.day, 2),                       // DD
      padded(parts.hour, 2),                      // HH
      padded(hour12, 2),                          // hh
      padded(parts.minute, 2),                    // mm
      padded(parts.second, 2),                    // ss
      sign + offsetHours + offsetRest,            // ZZ
      decimal(parts.month),                       // M
      decimal(parts.day),                         // D
      decimal(parts.hour),                        // H
      decimal(hour12),                            // h
      decimal(parts.minute),                      // m
      decimal(parts.second),                      // s
      parts.hour < 12 ? "AM" : "PM",              // A
      parts.hour < 12 ? "am" : "pm",              // a
      sign + offsetHours + ":" + offsetRest,      // Z
  };
}

// Whether the characters from `at` on begin with the ASCII `token`, each of
// its letters being a character of its own.
bool startsWithToken(const std::vector<std::string_view>& characters, std::size_t at, std::string_view token) {
  if (characters.size() - at < token.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const auto character = characters[at + i];
    if (character.size() != 1 || character[0] != token[i]) return false;
  }
  return true;
}

}  // namespace

std::string formatMeetingDate(Date date, std::optional<std::string_view> format, const TimeZone& timeZone) {
  const std::string_view pattern = format.value_or(defaultMeetingDateFormat);
  if (pattern.empty()) return {};
  const auto values = tokenValues(date, timeZone);
  const auto characters = graphemes(pattern);

  std::string out;
  std::size_t at = 0;
  // The first "]" after `at`, or the end: kept while `at` has not passed
  // it, so a format of unclosed brackets is looked through once, not once
  // for each of them.
  std::size_t close = 0;
  while (at < characters.size()) {
    if (characters[at] == "[") {
      if (close <= at) {
        const std::size_t from = at + 1;
        close = from;
        while (close < characters.size() && characters[close] != "]") ++close;
        WorkMeter::report(close - from);
      }
      if (close < characters.size()) {
        for (std::size_t i = at + 1; i < close; ++i) out += characters[i];
        at = close + 1;
        continue;
      }
    }
    bool matched = false;
    for (std::size_t t = 0; t < meetingDateTokens.size(); ++t) {
      if (startsWithToken(characters, at, meetingDateTokens[t])) {
        out += values[t];
        at += meetingDateTokens[t].size();
        matched = true;
        break;
      }
    }
    if (!matched) out += characters[at++];
  }
  return out;
}

}  // namespace wf
