#pragma once
// Activation through Qt: every visible window of ours is raised, and the
// active one (else the last visible one) is asked for the keyboard. A
// window manager's focus-stealing rules may still keep another application
// in front; nothing is reported.
//
// Main thread only; needs a QApplication.
#include "platform/application_activation.h"

namespace wf {

class QtApplicationActivation final : public ApplicationActivation {
 public:
  void activate() override;
};

}  // namespace wf
