/*
 * Runs a real WelcomeView against a scheduler that serves as both its queue and its clock, so time
 * moves only when a test advances it. The Welcome fixture stands in for the services: its trusted
 * flag answers the permission question and a counter records requests to open the settings. Tests
 * press buttons by title or send keys, then read the labels, buttons and step back from the view.
 */
#include "app/settings/ui/welcome_view.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/caret/caret_colour.h"
#include "app/picker/ui/input_frame_style.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

// A Tuesday, 2025-06-10 09:00 UTC.
constexpr Date start = Date::fromUnix(1749546000);

// The view is declared last so that it is destroyed before the scheduler it refers to. The service
// callbacks capture this, so a Welcome must stay where it was built.
struct Welcome {
  ManualScheduler scheduler{start};
  bool trusted = false;
  int settingsOpened = 0;
  std::unique_ptr<WelcomeView> view;

  // The trusted flag is set before the view is made because the view's constructor already asks
  // for it.
  explicit Welcome(bool trustedAtFirst = false, bool keysAvailable = true) : trusted(trustedAtFirst) {
    // The fixed zone, locale and pattern make today's date 2025-06-10 on whatever machine the test
    // runs.
    view = std::make_unique<WelcomeView>(WelcomeView::Services{
        .theme = Theme{CaretColour(CaretColour::iris).tones()},
        .dateFormat = "yyyy-MM-dd",
        .isTrusted = [this] { return trusted; },
        .openAccessibilitySettings = [this] { ++settingsOpened; },
        .keysAvailable = keysAvailable,
        .mainQueue = scheduler,
        .clock = scheduler,
        .timeZone = TimeZone::utc(),
        .locale = Locale("en_US_POSIX"),
    });
  }
  std::vector<QString> buttons() const {
    std::vector<QString> titles;
    for (QPushButton* button : view->buttons()) titles.push_back(button->text());
    return titles;
  }
  void press(const QString& title) {
    // Returns straight from the click, since a click can replace the very list of buttons this
    // loop walks over.
    for (QPushButton* button : view->buttons())
      if (button->text() == title) return button->click();
    ADD_FAILURE() << "no button " << title.toStdString();
  }
};

TEST(WelcomeView, ThePagesWithoutThePermission) {
  Welcome w;
  EXPECT_EQ(w.view->face().text(), QStringLiteral("[^_^]"));
  EXPECT_EQ(w.view->title().text(), QStringLiteral("Hi, I'm Caret."));
  EXPECT_EQ(w.view->message().text(),
            QStringLiteral("Wrenfold lives in your tray. Hold Caps Lock and press a key to run a shortcut."));
  EXPECT_EQ(w.buttons(), std::vector<QString>{"Next"});
  w.press("Next");
  EXPECT_EQ(w.view->face().text(), QStringLiteral("[°_°]"));
  EXPECT_EQ(w.view->title().text(), QStringLiteral("I need one permission."));
  EXPECT_EQ(w.buttons(), (std::vector<QString>{"Skip", "Open Accessibility Settings"}));
  // Opening the settings must leave the page in place, so the step is still 2 and Skip can be
  // pressed next.
  w.press("Open Accessibility Settings");
  EXPECT_EQ(w.settingsOpened, 1);
  EXPECT_EQ(w.view->step(), 2);
  w.press("Skip");
  EXPECT_EQ(w.view->step(), 3);
  EXPECT_EQ(w.view->title().text(), QStringLiteral("Try it."));
  EXPECT_EQ(w.view->message().text(), QStringLiteral("Click the field below, then hold ⇪ and press D to type today's date."));
  EXPECT_EQ(w.buttons(), std::vector<QString>{"Done"});
}

TEST(WelcomeView, TheTryItFieldHasTheSettingsInputEdge) {
  Welcome w;
  EXPECT_NE(dynamic_cast<const InputFrameStyle*>(w.view->field().style()), nullptr);
}

// The scheduler is never advanced here, which shows that the thanks come from the constructor's
// question and not from a poll.
TEST(WelcomeView, TrustGrantedBeforeOpeningShowsThanksAtOnce) {
  Welcome w(true);
  w.press("Next");
  EXPECT_EQ(w.view->title().text(), QStringLiteral("Thanks!"));
  EXPECT_EQ(w.view->face().text(), QStringLiteral("[^o^]"));
  EXPECT_EQ(w.buttons(), std::vector<QString>{"Next"});
}

TEST(WelcomeView, TrustGrantedOnThePermissionPageShowsWithinASecondAndStays) {
  Welcome w;
  // Polls at 1, 2 and 3 seconds pass on the first page, and leave the next one due at 4.
  w.scheduler.advance(3);
  w.press("Next");
  w.trusted = true;
  // At 3.5 seconds no poll has run since the permission was granted, so the page still asks for
  // it.
  w.scheduler.advance(0.5);
  EXPECT_EQ(w.view->title().text(), QStringLiteral("I need one permission."));
  // This reaches 4.1 seconds and so passes the poll at 4, which sees the permission.
  w.scheduler.advance(0.6);
  EXPECT_EQ(w.view->title().text(), QStringLiteral("Thanks!"));
  EXPECT_EQ(w.buttons(), std::vector<QString>{"Next"});
  // Taking the permission away again must not undo the page: the later polls return before asking.
  w.trusted = false;
  w.scheduler.advance(2);
  EXPECT_TRUE(w.view->trusted());
}

TEST(WelcomeView, TodaysDateAnywhereInTheFieldSatisfiesTheCheck) {
  Welcome w;
  w.press("Next");
  w.press("Skip");
  // One digit short of the date, so the check must still fail. The next keys complete "on
  // 2025-06-10, typed", where text on both sides of the date does no harm.
  QTest::keyClicks(&w.view->field(), "on 2025-06-1");
  EXPECT_EQ(w.view->face().text(), QStringLiteral("[^_^]"));
  QTest::keyClicks(&w.view->field(), "0, typed");
  EXPECT_EQ(w.view->face().text(), QStringLiteral("[^o^]"));
  EXPECT_EQ(w.view->message().text(), QStringLiteral("That's today's date, typed by Wrenfold."));
}

TEST(WelcomeView, ReturnPressesThePagesLastButton) {
  Welcome w;
  w.view->show();
  QTest::keyClick(w.view.get(), Qt::Key_Return);
  EXPECT_EQ(w.view->step(), 2);
  QTest::keyClick(w.view.get(), Qt::Key_Return);
  EXPECT_EQ(w.settingsOpened, 1);
  // Return would only open the settings again on this page, so Skip has to be pressed by its title
  // to get to the last one.
  w.press("Skip");
  // Confirms the window is still open, so that the final check can only pass through the Return
  // below.
  ASSERT_TRUE(w.view->isVisible());
  // Sent to the field rather than the view, to cover the key travelling up from the focused input.
  QTest::keyClick(&w.view->field(), Qt::Key_Return);
  EXPECT_FALSE(w.view->isVisible());
}

TEST(WelcomeView, WithoutAKeyboardBackendTheLastPageSaysSoAndLetsTheUserFinish) {
  Welcome w(false, false);
  w.press("Next");
  w.press("Skip");
  bool noted = false;
  // The view has no accessor for the note, so it is looked for among all the labels.
  for (QLabel* label : w.view->findChildren<QLabel*>())
    noted = noted || label->text().startsWith(QStringLiteral("Wrenfold can't read Caps Lock in this session"));
  EXPECT_TRUE(noted);
  EXPECT_EQ(w.buttons(), std::vector<QString>{"Done"});
}

}  // namespace
}  // namespace wf
