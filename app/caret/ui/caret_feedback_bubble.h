#pragma once
// The feedback bubble: Caret's face and a short message beside the tray
// icon, shown at once for 1.5 s and then faded out over 0.2 s (at once
// when the desktop asks to reduce motion). Each message replaces the
// bubble on screen, which goes without fading. The bubble never takes the
// keyboard or the mouse: the window in front stays in front.
//
// It is placed under the tray icon (above it when the tray sits at the
// bottom of the screen); a tray that reports no geometry puts it at the top
// right of the screen that holds the pointer. With no screen the message is
// dropped.
//
// Main thread only. Waits run on the main queue, so tests drive them on
// virtual time.
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

#include "app/caret/caret_feedback_panel.h"
#include "app/picker/ui/floating_panel.h"
#include "platform/base/lifetime.h"
#include "platform/main_queue.h"
#include "platform/workspace.h"

namespace wf {

class CaretFeedbackBubble final : public CaretFeedbackPanel {
 public:
  static constexpr double shownSeconds = 1.5;
  static constexpr double fadeSeconds = 0.2;
  static constexpr int fadeSteps = 10;

  struct Services {
    MainQueue& mainQueue;
    // The reduce-motion setting.
    Workspace& workspace;
    // The tray icon's place on screen; none when the tray reports none.
    std::function<std::optional<QRect>()> trayGeometry;
  };

  explicit CaretFeedbackBubble(Services services);
  ~CaretFeedbackBubble() override;

  void show(const std::string& face, const std::string& text, const Theme& theme,
            std::optional<ColourScheme> scheme) override;

  // The bubble on screen or last shown; null before the first, or when
  // the last message found no screen.
  FloatingPanel* panel() const { return panel_; }

 private:
  void hideStep(QPointer<FloatingPanel> window);

  Services services_;
  QPointer<FloatingPanel> panel_;
  WorkItem hide_;
  RepeatingTimer fade_;
  Lifetime lifetime_;
};

}  // namespace wf
