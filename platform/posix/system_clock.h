#pragma once
// The real clocks: the system's wall clock and CLOCK_MONOTONIC, which, like
// the platform's dispatch time, stands still while the machine sleeps.
#include "platform/clock.h"

namespace wf {

class SystemClock final : public Clock {
 public:
  Date now() const override;
  double steadySeconds() const override;
};

}  // namespace wf
