#pragma once
// What a calendar event says about itself in its iCalendar component: its
// identifier, texts, address and people, shared by its occurrences. The
// calendar and the times of an occurrence are filled in by whoever expands
// the event.
// libecal brings libical-glib with the switch its headers ask for.
#include <libecal/libecal.h>

#include "platform/calendar.h"

namespace wf {

// The UID (as both identifiers), SUMMARY, LOCATION, DESCRIPTION, URL,
// ORGANIZER and ATTENDEEs in their order; a participant's name is its CN,
// its address the property's value as written ("mailto:..."). Absent or
// empty texts are left out.
CalendarEventDetails icalEventFields(ICalComponent* component);

}  // namespace wf
