#pragma once
// Modal alerts as Qt message boxes: the message as the text, the
// informative text under it, one OK button.
//
// Main thread only; needs a QApplication.
#include <QMessageBox>
#include <memory>

#include "platform/alerts.h"

namespace wf {

class QtAlerts final : public Alerts {
 public:
  void runModal(std::string_view message, std::string_view informativeText) override;

  // The box runModal runs.
  static std::unique_ptr<QMessageBox> makeBox(std::string_view message, std::string_view informativeText);
};

}  // namespace wf
