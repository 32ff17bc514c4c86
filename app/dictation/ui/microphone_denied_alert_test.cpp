/*
 * Runs the real alert modally and clicks its buttons from a timer, with a flag in place of the
 * settings program. The texts and the default button are checked on an alert that is not run.
 */
#include "app/dictation/ui/microphone_denied_alert.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace wf {
namespace {

// Chooses the button with `label` once the alert runs; returns whether the
// sound settings were asked for.
bool choose(const QString& label) {
  auto alert = makeMicrophoneDeniedAlert();
  // Queued before the alert runs because exec blocks; its event loop then fires the timer. The
  // label must match a button, since without a click nothing here would end the alert.
  QTimer::singleShot(0, alert.get(), [&] {
    for (QAbstractButton* button : alert->buttons())
      if (button->text() == label) button->click();
  });
  bool opened = false;
  runMicrophoneDeniedAlert(*alert, [&] { opened = true; });
  return opened;
}

TEST(MicrophoneDeniedAlertTest, SaysWhatIsWrongAndOffersTheSoundSettings) {
  auto alert = makeMicrophoneDeniedAlert();
  EXPECT_EQ(alert->text(), "Wrenfold can't use the microphone");
  EXPECT_EQ(alert->informativeText(),
            "To dictate, connect a microphone and choose it as the input device in your system's sound settings.");
  const auto buttons = alert->buttons();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(alert->defaultButton()->text(), "Open Sound Settings");
}

TEST(MicrophoneDeniedAlertTest, OnlyTheFirstButtonOpensTheSettings) {
  EXPECT_TRUE(choose("Open Sound Settings"));
  EXPECT_FALSE(choose("Cancel"));
}

}  // namespace
}  // namespace wf
