#pragma once
// The feedback bubble until it is built: messages are dropped (Caret's face
// in the tray still shows every outcome).
#include "app/caret/caret_feedback_panel.h"

namespace wf {

class NullCaretFeedbackPanel final : public CaretFeedbackPanel {
 public:
  void show(const std::string&, const std::string&, const Theme&, std::optional<ColourScheme>) override {}
};

}  // namespace wf
