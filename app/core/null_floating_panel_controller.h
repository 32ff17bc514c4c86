#pragma once
// A popup host until the popups are built: nothing is ever shown, so there
// is nothing to dismiss.
#include "app/picker/floating_panel_controller.h"

namespace wf {

class NullFloatingPanelController final : public FloatingPanelController {
 public:
  void dismiss() override {}
};

}  // namespace wf
