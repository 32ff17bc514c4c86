#pragma once
// Alerts for tests: each one is recorded instead of shown.
#include <string>
#include <vector>

#include "platform/alerts.h"

namespace wf {

class FakeAlerts final : public Alerts {
 public:
  struct Shown {
    std::string message;
    std::string informativeText;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  void runModal(std::string_view message, std::string_view informativeText) override {
    shown.push_back({std::string(message), std::string(informativeText)});
  }
  std::vector<Shown> shown;
};

}  // namespace wf
