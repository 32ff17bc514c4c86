#include "app/caret/ui/theme_colours.h"

#include <QFontDatabase>

namespace wf {

void setTextColour(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, colour);
  widget.setPalette(palette);
  // A label inside a button would otherwise draw with the button's text
  // role, which the application palette sets.
  widget.setForegroundRole(QPalette::WindowText);
}

QFont systemFont(qreal points, QFont::Weight weight, bool monospaced) {
  QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  // Point sizes are used as pixel sizes at scale 1, so the views keep their
  // proportions whatever the screen's dots per inch.
  font.setPixelSize(static_cast<int>(points + 0.5));
  font.setWeight(weight);
  return font;
}

}  // namespace wf
