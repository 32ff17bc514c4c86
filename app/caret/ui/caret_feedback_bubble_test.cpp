/*
 * Runs the bubble on a manual scheduler and a fake workspace, so delays and fades pass only when a
 * test advances the time. Most cases show a message and then read the panel's visibility, opacity,
 * position or pixels. The outline case renders the view by itself onto a white image, and the
 * focus case needs a platform that can activate windows.
 */
#include "app/caret/ui/caret_feedback_bubble.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/caret/colour_contrast.h"
#include "app/caret/ui/caret_feedback_view.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

const Theme irisTheme{CaretColour(CaretColour::iris).tones()};

// `bubble` comes last because it refers to the scheduler and the workspace, and its callback reads
// `tray`; it is therefore destroyed before them. The tray is read at each show, so a test can move
// or remove it between messages.
struct Bubble {
  ManualScheduler scheduler;
  FakeWorkspace workspace;
  std::optional<QRect> tray;
  CaretFeedbackBubble bubble{{.mainQueue = scheduler, .workspace = workspace, .trayGeometry = [this] { return tray; }}};

  // Valid only after a show that found a place: before that the panel pointer is null.
  const CaretFeedbackView& view() const { return *dynamic_cast<CaretFeedbackView*>(bubble.panel()->contentView()); }
};

TEST(CaretFeedbackBubble, ShowsTheFaceAndTextThenFadesAfterOneAndAHalfSeconds) {
  Bubble b;
  b.bubble.show("[^o^]", "Saved: quarterly numbers", irisTheme, ColourScheme::light);
  FloatingPanel* panel = b.bubble.panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(panel->takesFocus());
  EXPECT_EQ(b.view().faceLabel().text(), QStringLiteral("[^o^]"));
  EXPECT_EQ(b.view().textLabel().text(), QStringLiteral("Saved: quarterly numbers"));
  EXPECT_EQ(panel->accessibleName(), QStringLiteral("Saved: quarterly numbers"));

  // Just short of the 1.5 s at which the hide is due.
  b.scheduler.advance(1.49);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->windowOpacity(), 1.0);
  // Now at 1.60 s, about half way through the fade, so the window is visible but no longer opaque.
  b.scheduler.advance(0.11);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_LT(panel->windowOpacity(), 1.0);
  // At 1.70 s the tenth and last step is due, which hides the window.
  b.scheduler.advance(0.1);
  EXPECT_FALSE(panel->isVisible());
  // The last bubble is kept until the next message.
  EXPECT_EQ(b.bubble.panel(), panel);
}

TEST(CaretFeedbackBubble, UnderReduceMotionItGoesAtOnce) {
  Bubble b;
  b.workspace.simulateReduceMotion(true);
  // With no scheme given, show takes it from the application palette.
  b.bubble.show("[^_^]", "Copied: a", irisTheme, std::nullopt);
  b.scheduler.advance(1.5);
  EXPECT_FALSE(b.bubble.panel()->isVisible());
}

TEST(CaretFeedbackBubble, ANewMessageReplacesTheBubbleAndOnlyItsHideRuns) {
  Bubble b;
  b.bubble.show("[^_^]", "First", irisTheme, ColourScheme::light);
  // The second show deletes the first panel, so a plain pointer would dangle here.
  QPointer<FloatingPanel> first = b.bubble.panel();
  b.scheduler.advance(1.0);
  b.bubble.show("[>_<]", "Nothing selected", irisTheme, ColourScheme::light);
  FloatingPanel* second = b.bubble.panel();
  EXPECT_TRUE(first.isNull() || !first->isVisible());
  EXPECT_NE(first.data(), second);
  // The first message is now 2.0 s old, past its own hide and fade, while the second is only 1.0 s
  // old. A leftover timer would show up as a lower opacity or a hidden window.
  b.scheduler.advance(1.0);
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->windowOpacity(), 1.0);
  // 1.7 s after the second message: its 1.5 s on show and the 0.2 s fade.
  b.scheduler.advance(0.7);
  EXPECT_FALSE(second->isVisible());
}

TEST(CaretFeedbackBubble, HangsUnderTheTrayIconOrAtTheTopRightWithoutOne) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  Bubble b;
  b.tray = QRect(available.left() + 300, available.top(), 24, 24);
  b.bubble.show("[^_^]", "Pasted for Slack", irisTheme, ColourScheme::light);
  const QRect underTray = b.bubble.panel()->geometry();
  // The icon starts at 300 and is 24 wide, so its middle is at 312; rounding to whole pixels may
  // shift the bubble by up to one.
  EXPECT_NEAR(underTray.left() + underTray.width() / 2.0, available.left() + 312, 1);
  // The bubble's top is 6 below the icon's lower end.
  EXPECT_EQ(underTray.top(), available.top() + 24 + 6);

  b.tray.reset();
  b.bubble.show("[^_^]", "Pasted for Slack", irisTheme, ColourScheme::light);
  const QRect corner = b.bubble.panel()->geometry();
  // QRect::right() is left + width - 1, so one is added on both sides to compare the true outer
  // edges.
  EXPECT_EQ(corner.right() + 1, available.right() + 1 - 6);
  EXPECT_EQ(corner.top(), available.top() + 6);
}

TEST(CaretFeedbackBubble, DrawsInTheChosenScheme) {
  for (auto [scheme, background] : {std::pair{ColourScheme::light, QRgb(0xFFFFFFFF)},
                                    std::pair{ColourScheme::dark, QRgb(0xFF221E1B)}}) {
    Bubble b;
    b.bubble.show("[^_^]", "Copied: x", irisTheme, scheme);
    const QImage image = b.bubble.panel()->contentView()->grab().toImage();
    // Row 2 lies below the one-pixel edge and above the text, which starts after 8 points of
    // margin, so only background can be there.
    EXPECT_EQ(image.pixel(image.width() / 2, 2), background);
  }
}

// Over a white window the bubble keeps its outline in both schemes (a light
// bubble is white itself): a one-pixel edge at 3:1 or more against white,
// and nothing painted outside its rounded shape, at one and two pixels to
// the point.
TEST(CaretFeedbackBubble, HasAnEdgeThatStandsOutFromAWhiteWindow) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (qreal scale : {1.0, 2.0}) {
      SCOPED_TRACE(std::string(scheme == ColourScheme::dark ? "dark" : "light") + " at " + std::to_string(scale));
      CaretFeedbackView view("[^_^]", "Pasted for Slack", irisTheme, scheme);
      view.adjustSize();
      // The image is sized in device pixels, and the ratio set next lets the view still draw in
      // points.
      QImage image(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(scale);
      image.fill(Qt::white);
      view.render(&image);
      auto contrastWithWhite = [&](QPoint at) {
        const QRgb pixel = image.pixel(at);
        // The mask drops the alpha byte and leaves the plain RGB value that contrastRatio takes.
        return contrastRatio(RgbColour(pixel & 0xFFFFFFu), 0xFFFFFF);
      };
      const int w = image.width(), h = image.height();
      // The middles of the four sides, in device pixels, where the outline is straight and touches
      // the image's border.
      for (QPoint edge : {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2)}) {
        SCOPED_TRACE(std::to_string(edge.x()) + "," + std::to_string(edge.y()));
        EXPECT_GE(contrastWithWhite(edge), 3.0);
      }
      // The corners lie outside the rounded shape: the white shows there.
      for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_EQ(image.pixel(corner), 0xFFFFFFFFu);
    }
}

TEST(CaretFeedbackBubble, TheLongestMessageStaysOnOneLine) {
  Bubble b;
  const std::string text = "Copied for Notion: paste into a new page";
  b.bubble.show("[^_^]", text, irisTheme, ColourScheme::light);
  const QLabel& label = b.view().textLabel();
  EXPECT_FALSE(label.wordWrap());
  EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(label.text()));
  // 16 is the margin above and below, 8 each. The further 4 allow for small differences in label
  // height but not for a second line of text.
  EXPECT_LE(b.bubble.panel()->height(), label.fontMetrics().height() + 16 + 4);
}

TEST(CaretFeedbackBubble, TheWindowInFrontStaysInFront) {
  QWidget front;
  front.resize(200, 100);
  front.show();
  front.activateWindow();
  QApplication::processEvents();
  if (QApplication::activeWindow() != &front) GTEST_SKIP() << "this platform does not activate windows";
  Bubble b;
  b.bubble.show("[^_^]", "Saved: x", irisTheme, ColourScheme::light);
  // Lets any change of activation caused by the bubble arrive before the check.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &front);
}

}  // namespace
}  // namespace wf
