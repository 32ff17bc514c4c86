// Caret where the tray shows it, on a real X server with trayer (an XEmbed
// tray, as on many X11 desktops) and no compositing manager:
// - the tray icon, given trayer's square slot, shows the minutes to the next
//   meeting large enough to read, and its tooltip names the meeting;
// - the feedback bubble over a white window keeps a visible edge, and its
//   corners, cut to the rounded shape, show no dark pixels.
// Each case writes what the screen shows into build/<preset>/gallery/desktop/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/caret/caret_state_model.h"
#include "app/caret/colour_contrast.h"
#include "app/caret/control_edge_colour.h"
#include "app/caret/ui/caret_feedback_bubble.h"
#include "app/core/ui/tray_icon.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/desktop_windows.h"
#include "tests/desktop/support/xtest_driver.h"

namespace wf::test {
namespace {

const Date morning = Date::fromUnix(1781593200);  // 2026-06-16 07:00 UTC

RgbColour rgbOf(QRgb pixel) { return RgbColour(pixel & 0xFFFFFFu); }

QImage screenArea(const QRect& area) {
  return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

void saveShot(const QImage& shot, const std::string& name) {
  const std::string path = std::string(WF_GALLERY_DIR) + "/desktop/" + name + ".png";
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
}

TEST(CaretTrayDesktop, InTrayersSquareSlotTheMinutesAreDrawnLargeAndTheTooltipNamesTheMeeting) {
  ManualScheduler scheduler(morning);
  FakeWorkspace workspace;
  CaretStateModel caret({.mainQueue = scheduler, .clock = scheduler, .workspace = workspace});
  Meeting review;
  review.title = "Design review";
  review.start = morning.adding(720);
  review.end = morning.adding(2520);
  caret.setShowsNextMeeting(true);
  caret.setMeetings({review});
  ASSERT_EQ(caret.statusText(), "12m");

  TrayIcon tray(caret, {});
  ASSERT_TRUE(waitFor([&] { return tray.isSystemTrayAvailable(); }));
  tray.show();
  XTestDriver driver;
  ASSERT_TRUE(driver.connected());
  // The icon as trayer embedded and placed it: a small window of ours
  // wholly inside the tray. Until trayer has sized it, the icon has Qt's
  // own size; the slot is the size trayer gives it, once the icon knows it
  // too.
  std::optional<ShownWindow> icon;
  ASSERT_TRUE(waitFor([&] {
    icon = wholeTrayIconOf(driver.display(), ::getpid());
    const std::optional<TraySlot> slot = tray.slot();
    return icon && slot && QSize(icon->width, icon->height) == QSize(int(slot->width), int(slot->height)) &&
           !tray.showsWidePicture() &&
           tray.icon().icon().availableSizes().contains(QSize(int(slot->side()), int(slot->side())));
  }));
  const TraySlot slot = *tray.slot();
  std::printf("trayer's slot for the icon: %g x %g\n", slot.width, slot.height);
  // Square, or nearly: the wide picture would be shrunk to a third.
  EXPECT_LT(slot.width, 1.5 * slot.height);
  EXPECT_EQ(tray.icon().toolTip().toStdString(), "Wrenfold\nDesign review: 12m");

  // On screen: the minutes stand in the lower part of the slot, at least a
  // third of its side high (the wide picture gave them a quarter of it).
  QImage shot;
  ASSERT_TRUE(waitFor([&] {
    shot = screenArea(QRect(icon->x, icon->y, icon->width, icon->height));
    return isPainted(shot);
  }));
  const QRgb background = shot.pixel(0, 0);
  int top = shot.height(), bottom = -1;
  for (int y = shot.height() / 2; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) != background) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, 0) << "nothing drawn in the lower half of the slot";
  EXPECT_GE(bottom - top + 1, slot.side() / 3);

  // The tray's corner, enlarged four times so the picture can be judged.
  const QRect corner(icon->x - 24, std::max(0, icon->y - 2), icon->width + 30, icon->height + 4);
  saveShot(screenArea(corner).scaled(corner.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation),
           "tray-minutes-in-trayer");
}

// Over a white window the bubble keeps a one-pixel edge at 3:1 or more
// against white; where X11 windows cannot be see-through it is cut to its
// rounded shape, and its corners show the white beneath and its own
// colours, never the black of pixels left unpainted.
TEST(CaretTrayDesktop, TheBubbleOverAWhiteWindowHasAnEdgeAndNoDarkCorners) {
  const Theme theme{CaretColour(CaretColour::iris).tones()};
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
    const std::string name = scheme == ColourScheme::dark ? "dark" : "light";
    SCOPED_TRACE(name);
    QWidget page(nullptr, Qt::FramelessWindowHint);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    page.setAutoFillBackground(true);
    page.setGeometry(200, 200, 600, 300);
    page.show();
    ASSERT_TRUE(waitFor([&] { return screenArea(QRect(300, 300, 8, 8)).pixel(4, 4) == 0xFFFFFFFFu; }));

    ManualScheduler scheduler(morning);
    FakeWorkspace workspace;
    CaretFeedbackBubble bubble({.mainQueue = scheduler,
                                .workspace = workspace,
                                .trayGeometry = [] { return std::optional<QRect>(QRect(488, 220, 24, 24)); }});
    bubble.show("[^_^]", "Pasted for Slack", theme, scheme);
    ASSERT_NE(bubble.panel(), nullptr);
    const QRect area = bubble.panel()->geometry();
    QImage shot;
    ASSERT_TRUE(waitFor([&] {
      shot = screenArea(area);
      return shot.pixel(area.width() / 2, area.height() / 2) != 0xFFFFFFFFu && isPainted(shot);
    }));
    settle();
    shot = screenArea(area);

    const ThemeColour background = theme.color(Theme::Role::background);
    const ThemeColour secondary = theme.color(Theme::Role::secondaryText);
    const bool dark = scheme == ColourScheme::dark;
    const RgbColour edge = controlEdgeColour(dark ? background.dark : background.light,
                                             dark ? secondary.dark : secondary.light);
    const int w = shot.width(), h = shot.height();
    for (QPoint side : {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2)}) {
      SCOPED_TRACE(std::to_string(side.x()) + "," + std::to_string(side.y()));
      EXPECT_GE(contrastRatio(rgbOf(shot.pixel(side)), 0xFFFFFF), 3.0);
    }
    // The corners: the white page outside the shape, the edge and the
    // background inside, nothing darker than the darker of those two.
    const double darkest = std::min(relativeLuminance(edge), relativeLuminance(dark ? background.dark : background.light));
    const int corner = 8;
    for (QPoint origin : {QPoint(0, 0), QPoint(w - corner, 0), QPoint(0, h - corner), QPoint(w - corner, h - corner)})
      for (int y = origin.y(); y < origin.y() + corner; ++y)
        for (int x = origin.x(); x < origin.x() + corner; ++x) {
          SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
          ASSERT_GE(relativeLuminance(rgbOf(shot.pixel(x, y))), darkest - 0.01);
        }
    EXPECT_EQ(shot.pixel(0, 0), 0xFFFFFFFFu);

    const QRect around = area.adjusted(-16, -16, 16, 16);
    saveShot(screenArea(around).scaled(around.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation),
             "caret-bubble-over-white-" + name);
  }
}

}  // namespace
}  // namespace wf::test
