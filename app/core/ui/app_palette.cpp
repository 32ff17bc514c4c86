/*
 * Translates the application's theme into a Qt palette for the light or dark scheme. A few theme
 * colours are looked up first, and the shades a theme does not name, such as raised surfaces and
 * bevel edges, are derived from them by lightening or darkening.
 */
#include "app/core/ui/app_palette.h"

#include <QColor>

namespace wf {

namespace {

// Fills the top byte with full opacity to match Qt's alpha-first layout: 0x336699 becomes
// 0xFF336699.
QColor colour(RgbColour rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb)); }

}  // namespace

QPalette makeAppPalette(const Theme& theme, ColourScheme scheme) {
  const bool dark = scheme == ColourScheme::dark;
  // Each theme role carries a light and a dark colour; this picks the one for the scheme in use.
  auto role = [&](Theme::Role role) {
    ThemeColour both = theme.color(role);
    return colour(dark ? both.dark : both.light);
  };
  const QColor background = role(Theme::Role::background);
  const QColor text = role(Theme::Role::primaryText);
  const QColor secondary = role(Theme::Role::secondaryText);
  const QColor separator = role(Theme::Role::separator);
  // Raised surfaces (buttons, alternate rows) sit a little off the
  // background, towards the text.
  const QColor raised = dark ? background.lighter(125) : background.darker(104);

  QPalette palette;
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::AlternateBase, raised);
  palette.setColor(QPalette::Button, raised);
  palette.setColor(QPalette::ToolTipBase, background);
  for (auto textRole : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
    palette.setColor(textRole, text);
  palette.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
  palette.setColor(QPalette::PlaceholderText, secondary);
  palette.setColor(QPalette::Highlight, role(Theme::Role::shell));
  palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
  palette.setColor(QPalette::Link, role(Theme::Role::accentText));
  palette.setColor(QPalette::LinkVisited, role(Theme::Role::accentText));
  palette.setColor(QPalette::Light, dark ? separator.lighter(140) : QColor(Qt::white));
  palette.setColor(QPalette::Midlight, separator);
  palette.setColor(QPalette::Mid, separator);
  // The factors are percentages: darker(130) divides the brightness by 1.3, so a value of 195
  // becomes about 150.
  palette.setColor(QPalette::Dark, dark ? separator.darker(140) : separator.darker(130));
  palette.setColor(QPalette::Shadow, dark ? QColor(Qt::black) : separator.darker(180));
  // Must follow the general settings above: setColor() without a group writes all groups, so it
  // would overwrite these disabled colours if it came later.
  for (auto textRole : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, textRole, secondary);
  return palette;
}

}  // namespace wf
