/*
 * Shows a short message in a new floating panel for each call, then hides it after a delay, fading
 * it in steps unless motion is reduced. show stops the previous message's timers, builds and
 * places the new window, and schedules hideStep, which starts the repeating fade.
 */
#include "app/caret/ui/caret_feedback_bubble.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "app/caret/tray_anchored_placement.h"
#include "app/caret/ui/caret_feedback_view.h"
#include "app/caret/ui/screen_areas.h"

namespace wf {

CaretFeedbackBubble::CaretFeedbackBubble(Services services) : services_(std::move(services)) {}

// The fade callback captures `this` without the lifetime guard, so the timer has to be stopped
// here. The panel is deleted by hand because this object owns it.
CaretFeedbackBubble::~CaretFeedbackBubble() {
  lifetime_.end();
  hide_.cancel();
  fade_.invalidate();
  delete panel_.data();
}

void CaretFeedbackBubble::show(const std::string& face, const std::string& text, const Theme& theme,
                               std::optional<ColourScheme> scheme) {
  // An older message's hide or fade must not run on beside the new one's.
  hide_.cancel();
  fade_.invalidate();
  if (panel_) panel_->hide();

  // No chosen scheme: as the desktop's own colours are.
  const ColourScheme drawn = scheme.value_or(FloatingPanel::colourSchemeOf(QGuiApplication::palette()));
  auto* view = new CaretFeedbackView(face, text, theme, drawn);
  const QSize size = view->sizeHint();
  auto window = std::make_unique<FloatingPanel>(size, false);
  window->setContentView(view);
  window->setCornerRadius(CaretFeedbackView::cornerRadius);
  window->setColourScheme(drawn);
  window->setAccessibleName(QString::fromStdString(text));
  // The message is also the window's name, so a window list or a screen
  // reader that reads names (not the accessible tree) can say it.
  window->setWindowTitle(QString::fromStdString(text));

  const QPoint pointer = QCursor::pos();
  auto placement = placeBesideTray(screenRect(services_.trayGeometry ? services_.trayGeometry() : std::nullopt),
                                   screenAreas(), TrayPointer{double(pointer.x()), double(pointer.y())},
                                   size.width(), size.height());
  // The unique_ptr still owns the new window at this point and frees it, and no hide is scheduled.
  if (!placement) return;

  delete panel_.data();
  panel_ = window.release();
  panel_->move(QPoint(static_cast<int>(placement->x), static_cast<int>(placement->y)));
  panel_->setWindowOpacity(1.0);
  panel_->show();

  // The callback keeps its own QPointer to this window, so it acts on the panel it was made for.
  hide_ = services_.mainQueue.asyncAfter(shownSeconds, lifetime_.guard([this, window = panel_] { hideStep(window); }));
}

void CaretFeedbackBubble::hideStep(QPointer<FloatingPanel> window) {
  if (!window) return;
  if (services_.workspace.accessibilityDisplayShouldReduceMotion()) {
    window->hide();
    return;
  }
  // The count has to survive from one tick to the next, so it lives outside the callback.
  auto step = std::make_shared<int>(0);
  // Ticks come every 0.2 / 10 = 0.02 s. The third sets opacity 0.7; the tenth reaches 0, hides the
  // window and stops the timer.
  fade_ = services_.mainQueue.scheduleRepeating(fadeSeconds / fadeSteps, [this, window, step] {
    if (!window) return fade_.invalidate();
    ++*step;
    window->setWindowOpacity(1.0 - double(*step) / fadeSteps);
    if (*step < fadeSteps) return;
    window->hide();
    fade_.invalidate();
  });
}

}  // namespace wf
