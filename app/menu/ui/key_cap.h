#pragma once
// Key caps: a key's name in the key caps' font (11-point monospaced,
// medium) inside a rounded outline (radius 4, one point), at least 16 × 16
// with 4 points of room left and right; and the badge of the Vetch key, a
// cap whose text and outline are the accent text colour.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QWidget>

namespace wf {

// The one font every key cap is drawn and measured in.
const QFont& keyCapFont();

// The Vetch key's label, the Caps Lock sign; a cap with it shows the Caps
// Lock symbol in its place.
inline const QString vetchKeyLabel = QStringLiteral("⇪");

// The cap's size for a label.
QSizeF keyCapSize(const QString& label);
// Draws the cap with its top left corner at `origin`.
void paintKeyCap(QPainter& painter, QPointF origin, const QString& label, const QColor& text, const QColor& outline);

class KeyBadge final : public QWidget {
 public:
  KeyBadge(QString modifiers, QWidget* parent = nullptr);
  void setColour(const QColor& colour);
  const QString& modifiers() const { return modifiers_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString modifiers_;
  QColor colour_;
};

}  // namespace wf
