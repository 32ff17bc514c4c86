#pragma once
// A host that shows one keyboard popup (the picker, the comment popup) at a
// time near the mouse. The application core owns two for the life of the
// process and dismisses their popups; showing a popup comes with the
// popup's own view.
//
// Main thread only.
namespace wf {

class FloatingPanelController {
 public:
  virtual ~FloatingPanelController() = default;

  // Orders the popup out and forgets it; harmless when nothing is shown.
  virtual void dismiss() = 0;
};

}  // namespace wf
