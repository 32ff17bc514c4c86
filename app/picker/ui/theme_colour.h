#pragma once
// Theme roles as Qt colours, in the scheme a widget is drawn in; and the
// application's accent, which stands for the system's accent colour
// wherever a view names it, so every accent of ours is Caret's.
#include <QColor>
#include <QPalette>
#include <QWidget>
#include <initializer_list>
#include <utility>

#include "app/caret/app_appearance.h"
#include "app/caret/rgb_colour.h"
#include "app/caret/theme.h"

namespace wf {

// An opaque colour from 0xRRGGBB.
QColor qColour(RgbColour colour);

QColor themeColour(const Theme& theme, Theme::Role role, ColourScheme scheme);
// In the scheme of `widget` (see FloatingPanel::colourSchemeOf).
QColor themeColour(const Theme& theme, Theme::Role role, const QWidget& widget);

// The theme of the iris preset: for views drawn with roles whose colours
// are fixed, so that they look the same whatever caret colour is chosen.
const Theme& fixedTheme();

// Sets these roles of `widget`'s own palette, leaving the others as they
// are.
void setPaletteColours(QWidget& widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours);

// The accent in a palette of our windows: its link colour, which they take
// from the theme's accent text. A chosen segment or a selected row is
// filled with it.
QColor accentColour(const QPalette& palette);
// Text on the accent: the window's colour. The accent text tones stand at
// 4.5:1 or more against the window in both schemes, so this text reads as
// well on the accent as the accent reads on the window.
QColor onAccentColour(const QPalette& palette);

}  // namespace wf
