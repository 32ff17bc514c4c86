#pragma once
// A popup host for tests: it remembers what it shows and keeps the host's
// rules (one panel at a time; an outside click dismisses on the main queue,
// then runs the outside-click action). The test plays the user with
// simulateOutsideClick().
#include <utility>
#include <vector>

#include "app/picker/floating_panel_controller.h"
#include "platform/main_queue.h"

namespace wf {

class FakeFloatingPanelController final : public FloatingPanelController {
 public:
  explicit FakeFloatingPanelController(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

  struct Shown {
    FloatingPanelContent* content = nullptr;
    PanelSize size;
    bool hasOutsideClickAction = false;
  };

  void show(FloatingPanelContent& content, PanelSize size, std::function<void()> onOutsideClick) override {
    dismiss();
    shown_.push_back({&content, size, bool(onOutsideClick)});
    content_ = &content;
    onOutsideClick_ = std::move(onOutsideClick);
  }
  void dismiss() override {
    if (content_) ++dismissals_;
    content_ = nullptr;
    onOutsideClick_ = nullptr;
  }
  bool isShown() const override { return content_ != nullptr; }

  // The user clicked outside the panel shown now: on a later turn of the
  // main queue the panel goes, then its outside-click action runs.
  void simulateOutsideClick() {
    if (!content_) return;
    FloatingPanelContent* clicked = content_;
    mainQueue_.async([this, clicked] {
      if (content_ != clicked) return;
      auto action = std::move(onOutsideClick_);
      dismiss();
      if (action) action();
    });
  }

  // What is on screen now; null when nothing is.
  FloatingPanelContent* content() const { return content_; }
  template <class T>
  T* contentAs() const {
    return dynamic_cast<T*>(content_);
  }
  // Every show, in order.
  const std::vector<Shown>& shown() const { return shown_; }
  int dismissals() const { return dismissals_; }

 private:
  MainQueue& mainQueue_;
  FloatingPanelContent* content_ = nullptr;
  std::function<void()> onOutsideClick_;
  std::vector<Shown> shown_;
  int dismissals_ = 0;
};

}  // namespace wf
