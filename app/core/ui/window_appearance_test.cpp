/*
 * Checks that shown windows take their colours from WindowAppearance. Each test builds a state,
 * puts a WindowAppearance on it, shows a plain widget, changes the state and runs the event loop
 * before looking again.
 */
#include "app/core/ui/window_appearance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "app/core/app_state_test_support.h"

namespace wf {
namespace {

QColor windowColour(const QWidget& widget) { return widget.palette().color(QPalette::Window); }

TEST(WindowAppearance, EveryWindowFollowsTheSettingAndRecoloursOnChange) {
  test::AppStateHarness h;
  // Stored before build(), so the state starts out dark and needs no change to become so.
  h.defaults.setString("appearance", "Dark");
  AppState& state = h.build();
  WindowAppearance appearance(state);
  EXPECT_EQ(appearance.scheme(), ColourScheme::dark);

  QWidget window;
  window.show();
  // No events are processed by hand first: a new window has its colours by the time show()
  // returns.
  EXPECT_EQ(windowColour(window), QColor(0x22, 0x1E, 0x1B));

  state.appearance.set(AppAppearance::light);
  QApplication::processEvents();
  EXPECT_EQ(windowColour(window), QColor(Qt::white));

  // Following the system: the offscreen platform's colours are light.
  state.appearance.set(AppAppearance::system);
  QApplication::processEvents();
  EXPECT_FALSE(WindowAppearance::systemIsDark());
  EXPECT_EQ(appearance.scheme(), ColourScheme::light);
  EXPECT_EQ(windowColour(window), QColor(Qt::white));
}

TEST(WindowAppearance, SelectionsTakeTheCaretColour) {
  test::AppStateHarness h;
  AppState& state = h.build();
  WindowAppearance appearance(state);
  QWidget window;
  window.show();
  state.setCaretColour(CaretColour::coral);
  QApplication::processEvents();
  // rgb() carries alpha in its top byte; the mask leaves 0xRRGGBB to compare with the tone.
  EXPECT_EQ(window.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF, CaretColour(CaretColour::coral).tones().shell);
}

}  // namespace
}  // namespace wf
