#pragma once
// What the application core hears from the speech model store: that the
// model's status turned into a failure (a download or preparation that
// failed). A failure with another reason than the previous one counts as a
// new failure; the same failure again does not.
//
// Main thread only.
#include <functional>

#include "platform/base/published.h"

namespace wf {

class DictationModel {
 public:
  virtual ~DictationModel() = default;
  virtual Subscription observeFailures(std::function<void()> onFailure) = 0;
};

}  // namespace wf
