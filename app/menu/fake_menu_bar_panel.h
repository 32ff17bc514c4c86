#pragma once
// A menu window for tests: visible or not, and the user's click elsewhere
// (simulateFocusLoss) as the window system reports it.
#include "app/menu/menu_bar_panel.h"

namespace wf {

class FakeMenuBarPanel final : public MenuBarPanel {
 public:
  bool isVisible() const override { return visible_; }
  void orderOut() override { visible_ = false; }
  void makeKeyAndOrderFront() override {
    visible_ = true;
    ++timesShown_;
  }
  Subscription onFocusLost(std::function<void()> handler) override { return focusLost_.add(std::move(handler)); }

  // The window lost the focus (only a visible window can).
  void simulateFocusLoss() {
    if (visible_) focusLost_.emit();
  }
  bool hasFocusObservers() const { return !focusLost_.empty(); }
  int timesShown() const { return timesShown_; }

 private:
  bool visible_ = false;
  int timesShown_ = 0;
  detail::Slots<> focusLost_;
};

}  // namespace wf
