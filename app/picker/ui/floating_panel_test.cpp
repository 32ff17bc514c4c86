/*
 * Checks the panel's flags, its handling of the content view and the pixels it paints. The tests
 * create real widgets, so a QApplication must exist before they run. Colours are read from a
 * grabbed image, without the window being shown.
 */
#include "app/picker/ui/floating_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "app/picker/ui/floating_panel_background.h"

namespace wf {
namespace {

TEST(FloatingPanel, APanelThatTakesNoFocusTakesNoInputEither) {
  FloatingPanel panel(QSize(200, 40), false);
  EXPECT_FALSE(panel.takesFocus());
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowTransparentForInput));
  EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(panel.testAttribute(Qt::WA_TransparentForMouseEvents));
  // The default content must pass clicks on as well, not just the window around it.
  EXPECT_TRUE(panel.contentView()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
}

TEST(FloatingPanel, APanelThatTakesFocusAcceptsIt) {
  FloatingPanel panel(QSize(360, 100), true);
  EXPECT_TRUE(panel.takesFocus());
  EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowTransparentForInput));
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(FloatingPanel, TheContentViewFillsThePanelAndCanBeReplaced) {
  FloatingPanel panel(QSize(300, 80), true);
  // A guarded pointer, so that the deletion can be observed below without touching freed memory.
  QPointer<QWidget> background = panel.contentView();
  ASSERT_NE(dynamic_cast<FloatingPanelBackground*>(background.data()), nullptr);
  EXPECT_EQ(background->geometry(), QRect(0, 0, 300, 80));
  // Qt holds back resize events for hidden widgets, so the panel must be visible for the new size
  // to reach its content.
  panel.show();
  panel.resize(320, 90);
  EXPECT_EQ(background->geometry(), QRect(0, 0, 320, 90));

  auto* label = new QLabel(QStringLiteral("content"));
  panel.setContentView(label);
  EXPECT_EQ(panel.contentView(), label);
  EXPECT_EQ(label->parentWidget(), &panel);
  EXPECT_EQ(label->geometry(), QRect(0, 0, 320, 90));
  // The old view is deleted at once, with no event loop needed.
  EXPECT_TRUE(background.isNull());
}

// The case without a scheme expects the light colours, so it relies on the test application having
// a light palette.
TEST(FloatingPanelBackground, PaintsTheBackgroundOfThePanelsScheme) {
  struct Case {
    const char* name;
    std::optional<ColourScheme> scheme;
    QRgb centre;
    QRgb edge;
  };
  // The edge is a control's edge (as Caret's bubble has), which a white
  // window behind the panel does not swallow.
  for (const Case& c : {Case{"light", ColourScheme::light, 0xFFFFFFFF, 0xFF8B8B8F},
                        Case{"dark", ColourScheme::dark, 0xFF221E1B, 0xFF89847F},
                        Case{"as the palette", std::nullopt, 0xFFFFFFFF, 0xFF8B8B8F}}) {
    SCOPED_TRACE(c.name);
    FloatingPanel panel(QSize(120, 60), false);
    panel.setColourScheme(c.scheme);
    const QImage image = panel.grab().toImage();
    // The middle of the 120 by 60 panel, well away from edge and corners. Pixel positions match
    // widget coordinates at a device pixel ratio of 1.
    EXPECT_EQ(image.pixel(60, 30), c.centre);
    // The one-point edge half-way down the left side, and nothing drawn
    // outside the rounded corner.
    EXPECT_EQ(image.pixel(0, 30) | 0xFF000000u, c.edge);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  }
}

}  // namespace
}  // namespace wf
