/*
 * Creates the calendar store behind a C name, unmangled for lookup.
 */
#include "platform/linux/calendar_module.h"

#include "platform/linux/eds_calendar_store.h"

extern "C" wf::CalendarStore* wrenfoldMakeCalendarStore(wf::MainQueue& mainQueue) {
  return new wf::EdsCalendarStore(mainQueue);
}
