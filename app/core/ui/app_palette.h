#pragma once
// The light and dark palettes of our windows, made from the caret colours
// in force: the theme's background and text colours for windows, fields and
// buttons, the caret colour for selections, the accent text for links.
#include <QPalette>

#include "app/caret/app_appearance.h"
#include "app/caret/theme.h"

namespace wf {

QPalette makeAppPalette(const Theme& theme, ColourScheme scheme);

}  // namespace wf
