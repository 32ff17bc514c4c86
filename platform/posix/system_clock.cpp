/*
 * Takes wall time from systemNow and steady time as fractional seconds from steady_clock's
 * arbitrary epoch.
 */
#include "platform/posix/system_clock.h"

#include <chrono>

namespace wf {

Date SystemClock::now() const { return systemNow(); }

double SystemClock::steadySeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace wf
