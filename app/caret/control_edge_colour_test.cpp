// A control's edge stands out from the background it sits on, light or
// dark, and from a white window beside it (Caret's bubble over a white
// page): 3:1 at least, the contrast an edge needs to be seen.
#include "app/caret/control_edge_colour.h"

#include <gtest/gtest.h>

#include "app/caret/colour_contrast.h"
#include "app/caret/theme.h"

namespace wf {
namespace {

TEST(ControlEdgeColour, StandsOutFromItsBackgroundAndFromWhiteInBothSchemes) {
  const Theme theme{CaretColour(CaretColour::iris).tones()};
  const ThemeColour background = theme.color(Theme::Role::background);
  const ThemeColour secondary = theme.color(Theme::Role::secondaryText);
  const struct {
    const char* name;
    RgbColour background;
    RgbColour secondaryText;
  } schemes[] = {
      {"light", background.light, secondary.light},
      {"dark", background.dark, secondary.dark},
  };
  for (const auto& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    const RgbColour edge = controlEdgeColour(scheme.background, scheme.secondaryText);
    EXPECT_GE(contrastRatio(edge, scheme.background), 3.0);
    EXPECT_GE(contrastRatio(edge, 0xFFFFFF), 3.0);
  }
}

}  // namespace
}  // namespace wf
