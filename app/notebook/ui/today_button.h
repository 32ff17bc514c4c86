#pragma once
// The notebook window's "Today" switch: the word at 12 points, bold while
// on, 8 points from its sides and 3 from top and bottom, on the accent
// colour at 15 % in a rounded rectangle (radius 6) while on and on nothing
// while off. Its tooltip says what a click does: "Show all dates" while
// on, "Show today only" while off.
#include <QAbstractButton>

namespace wf {

class TodayButton final : public QAbstractButton {
 public:
  explicit TodayButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // Checked state and tooltip together.
  void setOn(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont labelFont(bool bold) const;
};

}  // namespace wf
