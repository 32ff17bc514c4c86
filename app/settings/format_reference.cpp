/*
 * Holds the table of pattern letters and formats the current moment with the user's pattern.
 */
#include "app/settings/format_reference.h"

#include "platform/base/date_format.h"

namespace wf {

// Case matters in the tokens: MM is the month and mm the minute. The array's size is repeated in
// the header, so adding a row means changing both.
const std::array<FormatHint, 10> formatReference = {{
    {"yyyy", "Year (2026)"},
    {"MM", "Month (03)"},
    {"dd", "Day (16)"},
    {"HH", "Hour 24h (14)"},
    {"hh", "Hour 12h (02)"},
    {"mm", "Minute (05)"},
    {"ss", "Second (30)"},
    {"a", "AM/PM"},
    {"EEEE", "Weekday (Monday)"},
    {"EEE", "Short weekday (Mon)"},
}};

std::string formatPreview(std::string_view pattern, Date now, const TimeZone& zone) {
  if (pattern.empty()) return {};
  return DateFormat::fromPattern(pattern, zone, Locale::posix()).format(now);
}

}  // namespace wf
