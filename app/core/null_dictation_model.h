#pragma once
// The speech model store until dictation is built: there is no model, so it
// never fails.
#include "app/core/dictation_model.h"

namespace wf {

class NullDictationModel final : public DictationModel {
 public:
  Subscription observeFailures(std::function<void()>) override { return {}; }
};

}  // namespace wf
