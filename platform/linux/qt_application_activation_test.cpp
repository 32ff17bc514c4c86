#include "platform/linux/qt_application_activation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace wf {
namespace {

// The window manager's answers arrive as events: let them.
void deliverActivations() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

// Two windows of ours, "settings" in front with the keyboard.
struct TwoWindows {
  QtApplicationActivation activation;
  QWidget settings;
  QWidget notebook;

  TwoWindows() {
    notebook.show();
    settings.show();
    settings.activateWindow();
    deliverActivations();
  }
  // What the window router does for a window asked for.
  void bringForward(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
  }
};

TEST(QtApplicationActivation, TheWindowBroughtForwardLastKeepsTheKeyboard) {
  TwoWindows w;
  ASSERT_EQ(QApplication::activeWindow(), &w.settings);
  // Settings still has the keyboard when the activation follows at once.
  w.bringForward(w.notebook);
  w.activation.activate();
  deliverActivations();
  EXPECT_EQ(QApplication::activeWindow(), &w.notebook);

  // The user clicks settings: it is the one in front from then on.
  w.settings.activateWindow();
  deliverActivations();
  w.activation.activate();
  deliverActivations();
  EXPECT_EQ(QApplication::activeWindow(), &w.settings);
}

TEST(QtApplicationActivation, WindowsThatNeverTakeTheKeyboardOrAreHiddenDoNotCount) {
  TwoWindows w;
  w.bringForward(w.notebook);
  deliverActivations();
  QWidget bubble(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  bubble.setAttribute(Qt::WA_ShowWithoutActivating);
  bubble.show();
  QWidget panel(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  panel.show();
  w.activation.activate();
  deliverActivations();
  EXPECT_EQ(QApplication::activeWindow(), &w.notebook);

  // The notebook closes: the window before it comes forward.
  w.notebook.hide();
  w.activation.activate();
  deliverActivations();
  EXPECT_EQ(QApplication::activeWindow(), &w.settings);
}

}  // namespace
}  // namespace wf
