#pragma once
// The desktop's calendars as a module of the program (wrenfold-calendar.so
// beside it): EdsCalendarStore with the Evolution Data Server libraries it
// needs (and those pull in camel, NSS, Kerberos, GnuTLS and libsoup), loaded
// after start-up by a DeferredCalendarStore.
#include "platform/calendar.h"
#include "platform/main_queue.h"

namespace wf {

struct CalendarModule {
  static constexpr const char* fileName = "wrenfold-calendar.so";
  static constexpr const char* entryName = "wrenfoldMakeCalendarStore";
};

}  // namespace wf

// The module's entry point: a new EdsCalendarStore over `mainQueue`, owned
// by the caller. Main thread.
extern "C" wf::CalendarStore* wrenfoldMakeCalendarStore(wf::MainQueue& mainQueue);
