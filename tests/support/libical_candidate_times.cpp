/*
 * Defines ICU's ucal_setDate in the program: each call sets a flag, reports one step to WorkMeter
 * and goes on to ICU.
 */
#include "tests/support/libical_candidate_times.h"

#include <dlfcn.h>
#include <unicode/ucal.h>

#include <atomic>
#include <cstdlib>

#include "platform/base/work_meter.h"

namespace {

std::atomic<bool> counted{false};

// ICU's names carry its version (ucal_setDate_72): the macro gives it.
#define WF_NAME_TEXT(name) #name
// The second macro level expands the name first; # alone would give the text "ucal_setDate"
// without its version.
#define WF_NAME_OF(name) WF_NAME_TEXT(name)

using SetDate = void (*)(UCalendar*, int32_t, int32_t, int32_t, UErrorCode*);

SetDate icuSetDate() {
  // RTLD_NEXT searches past this definition, which would otherwise call itself without end.
  static const auto real = reinterpret_cast<SetDate>(dlsym(RTLD_NEXT, WF_NAME_OF(ucal_setDate)));
  if (!real) std::abort();
  return real;
}

}  // namespace

extern "C" U_CAPI void U_EXPORT2 ucal_setDate(UCalendar* calendar, int32_t year, int32_t month, int32_t date,
                                              UErrorCode* status) {
  counted.store(true, std::memory_order_relaxed);
  wf::WorkMeter::report(1);
  icuSetDate()(calendar, year, month, date, status);
}

namespace wf::test {

bool libicalCandidateTimesCounted() { return counted.load(std::memory_order_relaxed); }

}  // namespace wf::test
