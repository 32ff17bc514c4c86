#pragma once
// The floating panel host on the desktop: one FloatingPanel at a time that
// takes the keyboard, on the screen under the mouse pointer, placed as
// placeFloatingPanel says. Showing activates the panel (X11 gives a window
// the keyboard only that way) and focuses the content's focus proxy; the
// panel losing the focus after it had it counts as a click outside and is
// handled on the main queue. The content widget is lent, never owned: a
// dismissal hands it back without a parent.
//
// Main thread only.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/picker/floating_panel_controller.h"
#include "app/picker/ui/floating_panel.h"
#include "platform/base/lifetime.h"
#include "platform/main_queue.h"

namespace wf {

class QtFloatingPanelController final : public QObject, public FloatingPanelController {
 public:
  struct Services {
    MainQueue& mainQueue;
    // Where the mouse pointer is, in screen coordinates.
    std::function<QPoint()> pointer = {};
  };

  explicit QtFloatingPanelController(Services services, QObject* parent = nullptr);
  ~QtFloatingPanelController() override;

  void show(FloatingPanelContent& content, PanelSize size, std::function<void()> onOutsideClick = {}) override;
  void dismiss() override;
  bool isShown() const override { return panel_ != nullptr; }

  // The panel on screen; null when none is.
  FloatingPanel* panel() const { return panel_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  void focusLost();

  Services services_;
  std::unique_ptr<FloatingPanel> panel_;
  QPointer<QWidget> content_;
  std::function<void()> onOutsideClick_;
  // The panel has had the focus since it was shown.
  bool activated_ = false;
  // Counts showings, so a queued outside click acts only on its own panel.
  unsigned long showing_ = 0;
  Lifetime lifetime_;
};

}  // namespace wf
