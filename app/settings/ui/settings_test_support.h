#pragma once
// The settings window over an AppState of fakes, for the settings views'
// tests and gallery: the root with its sections, a window opener that
// records, and turning Qt's loop and the virtual scheduler until the views
// have redrawn.
#include <QApplication>
#include <memory>

#include "app/core/app_state_test_support.h"
#include "app/settings/ui/settings_root.h"
#include "app/settings/ui/settings_view.h"

namespace wf::test {

struct SettingsHarness {
  AppStateHarness h;
  AppState& state = h.build();
  SettingsRoot root{{.state = state,
                     .workspace = h.workspace,
                     .clock = h.scheduler,
                     .addresses = {.guidesPageAddress = "https://example.com/guides",
                                   .aboutWebsiteAddress = "https://example.com",
                                   .supportMailAddress = "help@example.com"},
                     .modelCredits = {},
                     .timeZone = TimeZone::utc(),
                     .mayFollowTerminal = true}};

  std::unique_ptr<SettingsView> window() {
    return std::unique_ptr<SettingsView>(static_cast<SettingsView*>(root.makeWindow()));
  }

  // The views redraw on the next turn; deferred work of AppState runs on
  // virtual time.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      h.queues.drainAll();
      h.scheduler.runUntilIdle();
      QApplication::processEvents();
    }
  }
};

// The settings window open on one section, its page made by selecting it.
template <class Section>
struct OpenSection {
  SettingsHarness s;
  std::unique_ptr<SettingsView> window = s.window();
  Section* tab = nullptr;

  explicit OpenSection(SettingsTab which) {
    s.state.settingsTab.set(which == SettingsTab::general ? SettingsTab::menu : SettingsTab::general);
    s.state.settingsTab.set(which);
    tab = static_cast<Section*>(window->splitView().page());
  }
};

}  // namespace wf::test
