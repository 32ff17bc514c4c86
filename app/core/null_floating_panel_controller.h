#pragma once
// A popup host where there is no window system: nothing is ever shown, so
// there is nothing to dismiss and no outside click.
#include "app/picker/floating_panel_controller.h"

namespace wf {

class NullFloatingPanelController final : public FloatingPanelController {
 public:
  void show(FloatingPanelContent&, PanelSize, std::function<void()>) override {}
  void dismiss() override {}
  bool isShown() const override { return false; }
};

}  // namespace wf
