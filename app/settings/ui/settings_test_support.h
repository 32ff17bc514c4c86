#pragma once
// The settings window over an AppState of fakes, for the settings views'
// tests and gallery: the root with its sections, a window opener that
// records, turning Qt's loop and the virtual scheduler until the views
// have redrawn, and key presses as X delivers them (with the X key code Qt
// reports as the native scan code).
#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "app/core/app_state_test_support.h"
#include "app/settings/ui/settings_root.h"
#include "app/settings/ui/settings_view.h"

namespace wf::test {

// The views redraw on the next turn; deferred work of AppState runs on
// virtual time.
inline void settle(AppStateHarness& h) {
  for (int i = 0; i < 3; ++i) {
    h.queues.drainAll();
    h.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
}

// X key codes (evdev + 8) of the keys the tests press.
namespace xkey {
inline constexpr unsigned escape = 9, four = 13, minus = 20, a = 38, d = 40, f = 41, space = 65;
}

// Presses (and releases) a key over the application, as the window system
// would deliver it to `target`.
inline void pressKey(QWidget& target, unsigned x11Keycode, Qt::Key key = Qt::Key_unknown,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, x11Keycode, 0, 0, text);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, x11Keycode, 0, 0, text);
  QApplication::sendEvent(&target, &release);
}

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

  void settle() { test::settle(h); }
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
