#pragma once
// The menu window as the controller sees it: shown and hidden by a double
// tap of the Vetch key, hidden before a menu action runs in the application
// that was in front. The menu window registers itself with the controller,
// which holds it weakly: once the window is gone, the next one registers.
//
// Main thread only.
namespace wf {

class MenuPanel {
 public:
  virtual ~MenuPanel() = default;
  virtual bool isVisible() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
};

}  // namespace wf
