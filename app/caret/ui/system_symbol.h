#pragma once
// The views name their symbols by the system symbol names ("star.fill",
// "calendar", "doc.text", ...). One table maps each to a freedesktop icon
// name, drawn from the desktop's icon theme when it has one, and to a
// bundled picture from Bootstrap Icons (MIT licence, in the resource beside
// them) for a machine without. Either way the symbol is drawn in one
// colour, like the text it stands beside.
#include <QColor>
#include <QPixmap>
#include <span>
#include <string_view>

namespace wf {

struct SystemSymbol {
  std::string_view name;
  // The freedesktop name, a one-colour ("-symbolic") icon.
  std::string_view themeIcon;
  // The bundled picture, ":/symbols/<file>.svg".
  std::string_view bundledFile;

  static std::span<const SystemSymbol> all();
  // Null for a name the table does not have.
  static const SystemSymbol* find(std::string_view name);

  // The symbol `points` high in `colour`, at `devicePixelRatio`; null for
  // an unknown name. Pictures are kept once drawn.
  static QPixmap pixmap(std::string_view name, qreal points, const QColor& colour, qreal devicePixelRatio = 1);
  // The bundled picture alone, never the theme's.
  // Makes ":/symbols/" readable (done by the drawing calls too).
  static void registerResources();
  static QPixmap bundledPixmap(std::string_view name, qreal points, const QColor& colour, qreal devicePixelRatio = 1);
};

}  // namespace wf
