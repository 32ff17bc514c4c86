#include "app/caret/ui/caret_feedback_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/caret/ui/theme_colours.h"

namespace wf {


CaretFeedbackView::CaretFeedbackView(const std::string& face, const std::string& text, const Theme& theme,
                                     ColourScheme scheme, QWidget* parent)
    : QWidget(parent),
      background_(themeColour(theme, Theme::Role::background, scheme)),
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
  row->setSizeConstraint(QLayout::SetFixedSize);
}

void CaretFeedbackView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  painter.fillPath(shape, background_);
}

}  // namespace wf
