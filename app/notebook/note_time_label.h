#pragma once
// The short label shown beside a saved note: "09:05" for a time on the day
// of `now`, "Yesterday" for the day before, else the locale's day and short
// month ("Mar 14"), all in `calendar` and its time zone. The application's
// menu and notebook, and the widget, label notes with this one rule.
#include <string>

#include "platform/base/calendar.h"
#include "platform/base/date.h"
#include "platform/base/locale.h"

namespace wf {

std::string noteTimeLabel(Date timestamp, Date now, const Calendar& calendar, const Locale& locale);

}  // namespace wf
