/*
 * Runs the router on small widgets from test factories and reads its log lines through a capture.
 * The factories set no titles; those, and the default sizes, come from the AppWindow entry of each
 * identifier, which the router applies when it makes a window.
 */
#include "app/core/ui/window_router.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/base/diagnostics.h"

namespace wf {
namespace {

TEST(WindowRouter, AWindowWithoutAFactoryIsReportedNotMade) {
  DiagnosticCapture capture;
  WindowRouter router;
  // With no factory, make() logs and returns null before it stores anything under the identifier.
  router.openWindow("notebook");
  EXPECT_EQ(router.window("notebook"), nullptr);
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"[Wrenfold] The \"notebook\" window is not available yet"});
}

TEST(WindowRouter, OpeningMakesTheWindowOnceAndBringsItForward) {
  DiagnosticCapture capture;
  WindowRouter router;
  // Counts the factory's runs, which tells a reused window from a new one.
  int made = 0;
  router.registerWindow("notebook", [&] {
    ++made;
    return new QLabel(QStringLiteral("notes"));
  });
  router.openWindow("notebook");
  QWidget* window = router.window("notebook");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Notebook"));
  EXPECT_EQ(window->size(), QSize(700, 500));

  router.openWindow("notebook");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(router.window("notebook"), window);
  // Still one line after two openings: the second found the window visible, and only a window that
  // appears is logged.
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"[Wrenfold] The \"notebook\" window is open"});

  // A closed window is gone; the next opening starts afresh.
  window->close();
  // WA_DeleteOnClose deletes through a posted event, so the router's QPointer turns null only once
  // that event is delivered.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(router.window("notebook"), nullptr);
  // The identifier's entry is still in the map, but its pointer is null, so the factory runs again
  // and the entry is overwritten.
  router.openWindow("notebook");
  EXPECT_EQ(made, 2);
  EXPECT_NE(router.window("notebook"), nullptr);
}

TEST(WindowRouter, APreparedWindowIsMadeHiddenAndOpenedLaterAsItIs) {
  DiagnosticCapture capture;
  WindowRouter router;
  int made = 0;
  router.registerWindow("menu", [&] {
    ++made;
    return new QLabel(QStringLiteral("menu"));
  });
  router.prepareWindow("menu");
  // The second call finds the hidden window and leaves it alone.
  router.prepareWindow("menu");
  router.prepareWindow("welcome");  // nothing makes it: no window, no line
  EXPECT_EQ(made, 1);
  QWidget* window = router.window("menu");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(router.window("welcome"), nullptr);
  EXPECT_TRUE(capture.lines().empty());

  router.openWindow("menu");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(router.window("menu"), window);
  EXPECT_TRUE(window->isVisible());
  // Logged although the window was made earlier: what counts is that it was hidden before this
  // opening.
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"[Wrenfold] The \"menu\" window is open"});
}

TEST(WindowRouter, EachWindowGetsItsTitleAndSizing) {
  WindowRouter router;
  router.registerWindow("settings", [] { return new QLabel(QStringLiteral("settings")); });
  router.registerWindow("welcome", [] {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* label = new QLabel(QStringLiteral("Welcome"));
    label->setFixedSize(300, 200);
    layout->addWidget(label);
    return content;
  });
  router.openWindow("settings");
  QWidget* settings = router.window("settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->windowTitle(), QStringLiteral("Wrenfold Settings"));
  EXPECT_EQ(settings->size(), QSize(760, 520));
  // The minimum is the larger of the content's minimum hint and the default size, per dimension.
  // This short label needs less than 760 by 520 both ways, so the default wins.
  EXPECT_EQ(settings->minimumSize(), QSize(760, 520));

  router.openWindow("welcome");
  QWidget* welcome = router.window("welcome");
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->windowTitle(), QStringLiteral("Welcome to Wrenfold"));
  // Equal minimum and maximum mean a fixed size, here taken from the layout's hint around the 300
  // by 200 label.
  EXPECT_EQ(welcome->minimumSize(), welcome->maximumSize());
  EXPECT_EQ(welcome->size(), welcome->sizeHint());
}

// A window that fixed its own size (room for its tallest page) is not
// shrunk to what its layout asks for now.
TEST(WindowRouter, AContentSizedWindowOfFixedSizeKeepsIt) {
  WindowRouter router;
  router.registerWindow("welcome", [] {
    auto* content = new QWidget;
    // Makes minimum and maximum equal, which is how the router recognises a size it must keep.
    // Without that check the window would shrink to the hint of the short label.
    content->setFixedSize(480, 360);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Hi")));
    return content;
  });
  router.openWindow("welcome");
  QWidget* welcome = router.window("welcome");
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->size(), QSize(480, 360));
  EXPECT_EQ(welcome->minimumSize(), welcome->maximumSize());
}

}  // namespace
}  // namespace wf
