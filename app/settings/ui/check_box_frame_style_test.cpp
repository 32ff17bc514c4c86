/*
 * Renders settings checkboxes and checks that the frame on screen is the colour the style computes
 * and that it reaches 3:1 against the window. Each case builds a box with the palette of one
 * scheme, grabs it into an image and reads a single pixel of the left edge.
 */
#include "app/settings/ui/check_box_frame_style.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QStyleOptionButton>
#include <memory>

#include "app/caret/colour_contrast.h"
#include "app/core/ui/app_palette.h"
#include "app/picker/ui/theme_colour.h"
#include "app/settings/ui/settings_style.h"

namespace wf {
namespace {

// QColor::rgb() keeps alpha in the top byte; the mask drops it, so opaque red 0xFFFF0000 becomes
// 0xFF0000.
RgbColour rgb(const QColor& colour) { return RgbColour(colour.rgb() & 0xFFFFFFu); }

// The colour of the box's left edge, halfway down, as the box draws itself.
QColor frameAsDrawn(QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  // Asking the box's own style for the indicator keeps the sampled pixel on the frame wherever the
  // style places it.
  const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
  const QImage image = box.grab().toImage();
  return image.pixelColor(indicator.left(), indicator.center().y());
}

// An edge of a control needs 3:1 against what surrounds it to be seen.
TEST(CheckBoxFrameStyle, TheBoxEdgeStandsOutFromTheWindowInBothSchemes) {
  struct Case {
    const char* name;
    ColourScheme scheme;
    bool checked;
  };
  const Case cases[] = {
      {"light, unchecked", ColourScheme::light, false},
      {"light, checked", ColourScheme::light, true},
      {"dark, unchecked", ColourScheme::dark, false},
      {"dark, checked", ColourScheme::dark, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPalette palette = makeAppPalette(fixedTheme(), c.scheme);
    std::unique_ptr<QCheckBox> box(settings_style::checkBox());
    box->setPalette(palette);
    box->setChecked(c.checked);
    // The box has no layout to size it, so it takes its size hint before the grab.
    box->resize(box->sizeHint());
    const QColor edge = frameAsDrawn(*box);
    EXPECT_EQ(edge.name(), CheckBoxFrameStyle::frameColour(palette).name());
    EXPECT_GE(contrastRatio(rgb(edge), rgb(palette.color(QPalette::Window))), 3.0);
  }
}

}  // namespace
}  // namespace wf
