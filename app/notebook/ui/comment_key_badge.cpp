/*
 * Draws a key badge entirely in its own paintEvent, using the font and margins set in the
 * constructor.
 */
#include "app/notebook/ui/comment_key_badge.h"

#include <QPainter>

#include "app/picker/ui/theme_colour.h"

namespace wf {

CommentKeyBadge::CommentKeyBadge(const QString& key, QWidget* parent) : QLabel(key, parent) {
  QFont badge = font();
  badge.setPixelSize(10);
  badge.setWeight(QFont::Medium);
  setFont(badge);
  setContentsMargins(4, 1, 4, 1);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CommentKeyBadge::paintEvent(QPaintEvent*) {
  // Looked up at each paint and not kept, so a repaint is enough to show new colours.
  QColor box = themeColour(fixedTheme(), Theme::Role::secondaryText, *this);
  box.setAlphaF(0.15f);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(box);
  painter.drawRoundedRect(QRectF(rect()), 3, 3);
  painter.setPen(themeColour(fixedTheme(), Theme::Role::primaryText, *this));
  painter.setFont(font());
  // contentsRect leaves out the constructor's margins, while the box above fills the whole widget.
  painter.drawText(contentsRect(), Qt::AlignCenter, text());
}

}  // namespace wf
