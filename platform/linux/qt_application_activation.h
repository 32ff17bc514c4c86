#pragma once
// Activation on X11, where there is no application to bring forward, only
// its windows: the window of ours that came forward last (shown, raised,
// or given the keyboard by the window manager) is raised and asked for the
// keyboard; the others keep their places. Raising every window and handing
// the keyboard back to the one that had it would undo a window opened just
// before: the window manager has not yet told us that the new one has the
// keyboard.
//
// Windows that never take the keyboard (tool tips, panels shown without
// activating) do not count. Without a window of ours on screen nothing
// happens. A window manager's focus-stealing rules may still keep another
// application in front; nothing is reported.
//
// Main thread only; needs a QApplication. It follows the windows from its
// construction on.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/application_activation.h"

namespace wf {

class QtApplicationActivation final : public QObject, public ApplicationActivation {
 public:
  QtApplicationActivation();
  ~QtApplicationActivation() override;

  void activate() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Most recently forward last.
  std::vector<QPointer<QWidget>> forward_;
};

}  // namespace wf
