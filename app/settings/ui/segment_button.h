#pragma once
// One segment of a segmented picker (the General section's appearance):
// checkable buttons side by side, the outer corners of the first and last
// rounded. The chosen segment is filled with the accent colour (the
// palette's link colour, which reads at 4.5:1 on the window in either
// scheme) and its title drawn in the window colour; the others stand
// raised from the window with the inputs' edge. Every colour is read from
// the palette when drawn, so the picker follows the window's scheme.
#include <QPushButton>

namespace wf {

class SegmentButton final : public QPushButton {
 public:
  enum class Place { first, middle, last };

  SegmentButton(const QString& title, Place place, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Place place_;
};

}  // namespace wf
