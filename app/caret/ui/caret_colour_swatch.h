#pragma once
// One round swatch of the caret colour picker: an 18-point circle in its
// colour with 3 points of room around it, ringed while selected (a 1.5
// point ring inside the 24-point area, in the theme's main text colour,
// leaving a gap to the fill). Its name is its tooltip and accessible name;
// it reads as checked while selected. A click runs the action; the swatch
// keeps no state: the picker sets what it shows.
#include <QAbstractButton>
#include <QPixmap>
#include <functional>

namespace wf {

class CaretColourSwatch final : public QAbstractButton {
 public:
  static constexpr int side = 24;
  static constexpr qreal circleDiameter = 18;
  static constexpr qreal ringWidth = 1.5;

  CaretColourSwatch(const QString& name, std::function<void()> action, QWidget* parent = nullptr);

  void setFill(const QColor& fill);
  void setSelected(bool selected);
  bool isSelected() const { return isChecked(); }
  void setRingColour(const QColor& colour);
  // A picture drawn centred on the circle; it takes no clicks of its own.
  void setGlyph(const QPixmap& glyph);

  const QColor& fill() const { return fill_; }
  const QPixmap& glyph() const { return glyph_; }

  QSize sizeHint() const override { return {side, side}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;
  // What is selected is the picker's to say, not the click's.
  void nextCheckState() override {}

 private:
  QColor fill_;
  QColor ring_;
  QPixmap glyph_;
};

}  // namespace wf
