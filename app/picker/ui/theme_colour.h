#pragma once
// Theme roles as Qt colours, in the scheme a widget is drawn in; and the
// desktop's accent (selection) colour, which stands for the system's accent
// colour wherever a view names it.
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

// The desktop's selection colour, from the application's own palette (our
// windows get palettes of their own; the application keeps the system's).
QColor systemAccentColour();
// The text colour on it.
QColor systemAccentTextColour();

}  // namespace wf
