#pragma once
// A host that shows one keyboard popup at a time (the picker, the comment
// popup) in a floating panel near the mouse pointer. The application core
// owns two for the life of the process, one per kind of popup.
//
// On X11 a window cannot take the keyboard without being activated, so the
// panel is activated when shown: the application that was in front loses
// the focus while the panel is up. Whoever shows a panel remembers that
// application before show() and gives it the focus back after the panel
// is gone (FocusHandback, app/core); the host never does. For the same
// reason a click outside the panel is noticed as the panel losing the
// focus (to another window, ours or another application's), not through a
// global mouse monitor.
//
// Main thread only.
#include <functional>

#include "app/picker/floating_panel_content.h"

namespace wf {

// A panel's content size in points (pixels at scale 1).
struct PanelSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const PanelSize&, const PanelSize&) = default;
};

class FloatingPanelController {
 public:
  virtual ~FloatingPanelController() = default;

  // Replaces whatever this host shows (dismissed first, as by dismiss())
  // with a new panel of `size` holding `content`: placed near the mouse
  // pointer on the screen under it, 8 points inside that screen's
  // available area, on top of other windows, given the keyboard with the
  // content's focus field focused.
  //
  // When the panel loses the focus while shown (the user clicked
  // elsewhere), the host queues on the main queue: dismiss(), then
  // `onOutsideClick` when one is given; so the action always runs after
  // the panel is gone, never inside the focus event. A dismiss() by the
  // caller, or a show() that replaces the panel, runs no such action.
  //
  // The host does not own `content`: the caller keeps it alive while it is
  // shown and dismisses before it destroys it.
  virtual void show(FloatingPanelContent& content, PanelSize size, std::function<void()> onOutsideClick = {}) = 0;

  // Hides the panel and forgets it and its outside-click action; harmless
  // when nothing is shown.
  virtual void dismiss() = 0;

  // Whether a panel of this host is on screen.
  virtual bool isShown() const = 0;
};

}  // namespace wf
