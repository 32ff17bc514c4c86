/*
 * Checks the panel host with real windows but a hand-run main queue, so a test can look at the
 * state between a focus loss and its handling. Fixture joins the host to a pointer position and a
 * content widget; activating a second window takes the focus from the panel. The tests wait for
 * the panel to become active before taking the focus away, because a loss counts only after the
 * panel has had it.
 */
#include "app/picker/ui/qt_floating_panel_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "app/picker/floating_panel_placement.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/qt_warning_guard.h"

namespace wf {
namespace {

// A popup's content as the host sees it: a widget with a focus field.
class Content final : public QWidget, public FloatingPanelContent {
 public:
  // The layout makes the field a child of this widget although it is a member. That works because
  // members are destroyed before the QWidget base, so the field has left its parent by the time
  // children are deleted.
  Content() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&field);
    setFocusProxy(&field);
  }
  QLineEdit field;
};

int visiblePanels() {
  int count = 0;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (dynamic_cast<FloatingPanel*>(window) && window->isVisible()) ++count;
  return count;
}

struct Fixture {
  test::QtWarningGuard warnings;
  ManualScheduler scheduler;
  QPoint pointer{300, 200};
  QtFloatingPanelController host{{.mainQueue = scheduler, .pointer = [this] { return pointer; }}};
  Content content;

  // Members go in reverse order, the content before the host, so the dismissal takes it out of the
  // panel first. The host keeps a reference to the scheduler, which is therefore declared earlier.
  ~Fixture() { host.dismiss(); }

  bool activate(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  }
};

TEST(QtFloatingPanelController, ShowsTheContentFocusedInAPanelBelowThePointer) {
  Fixture f;
  f.host.show(f.content, {360, 120});
  ASSERT_TRUE(f.host.isShown());
  FloatingPanel* panel = f.host.panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->takesFocus());
  EXPECT_EQ(panel->size(), QSize(360, 120));
  EXPECT_EQ(f.content.window(), panel);
  EXPECT_EQ(f.content.geometry(), QRect(0, 0, 360, 120));

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen->availableGeometry();
  const PanelScreen only{{double(screen->geometry().x()), double(screen->geometry().y()),
                          double(screen->geometry().width()), double(screen->geometry().height())},
                         {double(available.x()), double(available.y()), double(available.width()),
                          double(available.height())}};
  // The expected position comes from the same placement function, with the primary screen as the
  // only one, at index 0.
  const auto origin = placeFloatingPanel({300, 200}, std::span(&only, 1), 0, {360, 120});
  ASSERT_TRUE(origin);
  EXPECT_EQ(panel->pos(), QPoint(int(origin->x), int(origin->y)));

  // The application has a focus widget only while one of its windows is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
  EXPECT_EQ(QApplication::focusWidget(), &f.content.field);
}

TEST(QtFloatingPanelController, ShowingAgainReplacesThePanel) {
  Fixture f;
  Content second;
  f.host.show(f.content, {360, 120});
  f.host.show(second, {420, 140});
  EXPECT_EQ(visiblePanels(), 1);
  EXPECT_EQ(second.window(), f.host.panel());
  // The first content is handed back, hidden and without a parent.
  EXPECT_EQ(f.content.parentWidget(), nullptr);
  EXPECT_FALSE(f.content.isVisible());
}

TEST(QtFloatingPanelController, DismissingHandsTheContentBackAndIsHarmlessWhenHidden) {
  Fixture f;
  f.host.dismiss();
  f.host.show(f.content, {360, 120});
  f.host.dismiss();
  EXPECT_FALSE(f.host.isShown());
  EXPECT_EQ(visiblePanels(), 0);
  EXPECT_EQ(f.content.parentWidget(), nullptr);
  f.host.dismiss();
  EXPECT_FALSE(f.host.isShown());
}

TEST(QtFloatingPanelController, LosingTheFocusDismissesOnTheMainQueueThenRunsTheAction) {
  Fixture f;
  std::vector<std::string> events;
  // The text recorded tells the order: plain "action" means the panel was already gone when the
  // action ran.
  f.host.show(f.content, {360, 120}, [&] { events.push_back(f.host.isShown() ? "action while shown" : "action"); });
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.host.panel()));

  QWidget elsewhere;
  ASSERT_TRUE(f.activate(elsewhere));
  // Nothing happens inside the focus event itself.
  EXPECT_TRUE(f.host.isShown());
  EXPECT_TRUE(events.empty());

  f.scheduler.runUntilIdle();
  EXPECT_FALSE(f.host.isShown());
  EXPECT_EQ(events, std::vector<std::string>{"action"});
}

// Both cases leave a focus loss in the queue. After a dismissal it finds no panel; after a new
// showing it finds a different showing number and must leave the new panel up.
TEST(QtFloatingPanelController, ACallersDismissOrANewShowingRunsNoOutsideAction) {
  struct Case {
    const char* name;
    bool showAgain;
  };
  for (const Case c : {Case{"dismissed", false}, Case{"shown again", true}}) {
    SCOPED_TRACE(c.name);
    Fixture f;
    int actions = 0;
    f.host.show(f.content, {360, 120}, [&] { ++actions; });
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.host.panel()));
    QWidget elsewhere;
    ASSERT_TRUE(f.activate(elsewhere));
    // Destroyed before the fixture, in the second case while still in the panel. The host's
    // QPointer then turns null, and the final dismissal skips the content.
    Content second;
    if (c.showAgain)
      f.host.show(second, {360, 120});
    else
      f.host.dismiss();
    f.scheduler.runUntilIdle();
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(f.host.isShown(), c.showAgain);
  }
}

// Builds the host without Fixture so that it can die in the inner block while the scheduler, still
// holding the queued focus loss, and the content live on.
TEST(QtFloatingPanelController, AnOutsideClickAfterTheHostIsGoneDoesNothing) {
  test::QtWarningGuard warnings;
  ManualScheduler scheduler;
  Content content;
  int actions = 0;
  {
    QtFloatingPanelController host{{.mainQueue = scheduler, .pointer = [] { return QPoint(10, 10); }}};
    host.show(content, {200, 100}, [&] { ++actions; });
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.panel()));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  }
  scheduler.runUntilIdle();
  EXPECT_EQ(actions, 0);
}

}  // namespace
}  // namespace wf
