#pragma once
// The bubble that shows Caret's face and a short message under the tray
// icon after an action. The application core owns one for the life of the
// process and calls show() for every message; the bubble hides itself.
//
// Main thread only.
#include <optional>
#include <string>

#include "app/caret/app_appearance.h"
#include "app/caret/theme.h"

namespace wf {

class CaretFeedbackPanel {
 public:
  virtual ~CaretFeedbackPanel() = default;

  // Replaces any bubble on screen with one showing `face` and `text` in
  // the theme's colours, drawn in `scheme` (none: as the system is).
  virtual void show(const std::string& face, const std::string& text, const Theme& theme,
                    std::optional<ColourScheme> scheme) = 0;
};

}  // namespace wf
