/*
 * Lays out the face and the message in one row and paints the rounded box behind them. The
 * constructor fixes colours and texts for good, so a new message needs a new view. Painting takes
 * one of two ways: whole pixels when the window has a mask, smoothed edges otherwise.
 */
#include "app/caret/ui/caret_feedback_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/caret/ui/theme_colours.h"
#include "app/picker/ui/floating_panel_background.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {

CaretFeedbackView::CaretFeedbackView(const std::string& face, const std::string& text, const Theme& theme,
                                     ColourScheme scheme, QWidget* parent)
    : QWidget(parent),
      background_(themeColour(theme, Theme::Role::background, scheme)),
      edge_(FloatingPanelBackground::edgeColour(scheme)),
      face_(new QLabel(QString::fromStdString(face), this)),
      text_(new QLabel(QString::fromStdString(text), this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  face_->setFont(systemFont(13, QFont::Bold, true));
  setTextColour(*face_, themeColour(theme, Theme::Role::accentText, scheme));
  // Assistive technologies read the message, never the face.
  face_->setAccessibleName(QString());
  face_->setAccessibleDescription(QString());
  text_->setFont(systemFont(13));
  setTextColour(*text_, themeColour(theme, Theme::Role::primaryText, scheme));
  text_->setWordWrap(false);
  text_->setTextFormat(Qt::PlainText);
  face_->setTextFormat(Qt::PlainText);
  setAccessibleName(QString::fromStdString(text));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(8);
  row->addWidget(face_, 0, Qt::AlignVCenter);
  row->addWidget(text_, 0, Qt::AlignVCenter);
  // The layout holds the widget at its size hint, so a parent cannot stretch it.
  row->setSizeConstraint(QLayout::SetFixedSize);
}

void CaretFeedbackView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A view that is its own window, as when rendered alone, takes the smooth path below.
  const QRegion cut = window() != this ? window()->mask() : QRegion();
  // The mask is in window coordinates, so it can serve as the clip only when the view fills the
  // window exactly.
  if (!cut.isEmpty() && window()->rect() == geometry()) {
    // Pixel for pixel: the edge fills the cut shape, the background all of
    // it but its outermost pixels.
    painter.setClipRegion(cut);
    painter.fillRect(rect(), edge_);
    // Moving in by one pixel takes the radius from 8 to 7, which keeps the two curves concentric
    // and the visible edge one pixel wide.
    painter.setClipRegion(FloatingPanelBackground::roundedRegion(rect().adjusted(1, 1, -1, -1), cornerRadius - 1));
    painter.fillRect(rect(), background_);
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // The edge runs half a pixel inside the bounds, so all of it shows.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
  // The pen is centred on its path, so with the half-pixel inset it covers exactly the outermost
  // pixel, 0 to 1.
  painter.setPen(QPen(edge_, 1));
  painter.setBrush(background_);
  painter.drawPath(shape);
}

}  // namespace wf
