#pragma once
// Counts the activations asked for.
#include "platform/application_activation.h"

namespace wf {

class FakeApplicationActivation final : public ApplicationActivation {
 public:
  void activate() override { ++activations_; }
  int activationCount() const { return activations_; }

 private:
  int activations_ = 0;
};

}  // namespace wf
