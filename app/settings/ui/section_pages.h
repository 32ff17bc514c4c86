#pragma once
// Registers the Shortcuts, Meetings, Prompts and Connections sections with
// the settings window's root, each page made with exactly what it edits.
// The root calls it once, where it builds the window's sections.
#include <functional>
#include <string>

#include "app/core/app_state.h"
#include "app/settings/ui/settings_sections.h"
#include "platform/base/time_zone.h"
#include "platform/clock.h"
#include "platform/pasteboard.h"
#include "platform/workspace.h"

namespace wf {

struct SectionPages {
  struct Services {
    const Clock& clock;
    Workspace& workspace;
    Pasteboard& pasteboard;
    // The relay program the connections' set-up texts start; asked each
    // time the Connections section is made.
    std::function<std::string()> relayPath;
    TimeZone timeZone = TimeZone::current();
    // The banner shown while the keyboard permission is missing (the
    // General section's); none shows nothing.
    std::function<QWidget*(QWidget* parent)> makeAccessibilityBanner = nullptr;
  };

  static void registerWith(SettingsSections& sections, AppState& state, Services services);
};

}  // namespace wf
