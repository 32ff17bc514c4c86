/*
 * Turns theme roles into Qt colours for a light or dark scheme and reads or sets palette colours
 * on widgets.
 */
#include "app/picker/ui/theme_colour.h"

#include <QPalette>

#include "app/picker/ui/floating_panel.h"

namespace wf {

// Drops anything above the low 24 bits and sets full opacity: 0x12336699 becomes 0xFF336699.
QColor qColour(RgbColour colour) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (colour & 0xFFFFFF))); }

QColor themeColour(const Theme& theme, Theme::Role role, ColourScheme scheme) {
  const ThemeColour both = theme.color(role);
  return qColour(scheme == ColourScheme::dark ? both.dark : both.light);
}

QColor themeColour(const Theme& theme, Theme::Role role, const QWidget& widget) {
  return themeColour(theme, role, FloatingPanel::colourSchemeOf(widget));
}

const Theme& fixedTheme() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const Theme iris{CaretColour(CaretColour::iris).tones()};
  return iris;
}

void setPaletteColours(QWidget& widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours) {
  QPalette palette = widget.palette();
  for (const auto& [role, colour] : colours) palette.setColor(role, colour);
  widget.setPalette(palette);
}

// Read from the active group, so the accent stays the same in an inactive window.
QColor accentColour(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Link); }

QColor onAccentColour(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Window); }

}  // namespace wf
