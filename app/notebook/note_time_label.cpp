/*
 * Picks the label by calendar day, trying today first, then yesterday, then the date.
 */
#include "app/notebook/note_time_label.h"

#include <cstdio>

#include "platform/base/date_format.h"

namespace wf {

std::string noteTimeLabel(Date timestamp, Date now, const Calendar& calendar, const Locale& locale) {
  if (calendar.isSameDay(timestamp, now)) {
    auto parts = calendar.components(timestamp);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", parts.hour, parts.minute);
    return text;
  }
  // One calendar day back, not 24 hours: at 23:00, a note from 00:30 the day before is still
  // "Yesterday".
  if (auto yesterday = calendar.addingDays(now, -1); yesterday && calendar.isSameDay(timestamp, *yesterday)) {
    return "Yesterday";
  }
  // Timestamps on later days than now come here too.
  return DateFormat::fromSkeleton("dMMM", calendar.timeZone(), locale).format(timestamp);
}

}  // namespace wf
