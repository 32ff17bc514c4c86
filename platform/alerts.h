#pragma once
// Modal alerts: a message, an informative text under it and an OK button.
// The call returns once the user has dismissed the alert. The caller brings
// the application forward first.
//
// Main thread only.
#include <string_view>

namespace wf {

class Alerts {
 public:
  virtual ~Alerts() = default;
  virtual void runModal(std::string_view message, std::string_view informativeText) = 0;
};

}  // namespace wf
