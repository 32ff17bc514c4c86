#pragma once
// The box the connection list and the activity log sit in: the control
// background, a rounded rectangle of radius 6, and a one-point border in the
// separator colour. Rows inside it take the alternating backgrounds; an
// empty box shows one placeholder line.
#include <QString>
#include <QWidget>

namespace wf {

class BoxFrame final : public QWidget {
 public:
  explicit BoxFrame(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Gives a row of a list the alternating background of its index.
void setAlternatingBackground(QWidget& row, int index);

// The one line of an empty box ("No connections yet.") in the secondary
// colour, inset 10 points left and right and 6 above and below.
QWidget* placeholderRow(const QString& text, QWidget* parent);

}  // namespace wf
