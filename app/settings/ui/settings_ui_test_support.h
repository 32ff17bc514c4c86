#pragma once
// What the settings sections' view tests share: an AppState over fakes,
// the Qt loop turned until queued redraws are done, and key presses as X
// delivers them (with the X key code Qt reports as the native scan code).
#include <QApplication>
#include <QKeyEvent>

#include "app/core/app_state_test_support.h"

namespace wf::test {

// X key codes (evdev + 8) of the keys the tests press.
namespace xkey {
inline constexpr unsigned escape = 9, four = 13, minus = 20, a = 38, d = 40, f = 41, space = 65;
}

// The redraws a change schedules happen on the loop's next turn.
inline void settle(AppStateHarness& h) {
  for (int i = 0; i < 3; ++i) {
    h.queues.drainAll();
    h.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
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

}  // namespace wf::test
