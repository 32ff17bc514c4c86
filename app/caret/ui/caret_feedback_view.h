#pragma once
// What the feedback bubble shows: Caret's face and one line of text on a
// rounded background (radius 8) edged with a one-pixel line, 12 points of
// room left and right, 8 above and below, at its own ideal size: it never
// wraps or stretches. The edge is the controls' edge colour, so a bubble
// over a white window (a light bubble is white too) keeps its outline.
//
// In a window cut to the rounded shape (where windows cannot be
// see-through) every pixel left inside the cut is painted opaque, edge or
// background: a pixel painted only in part would show the black such a
// window has where nothing is painted.
#include <QLabel>
#include <QWidget>
#include <string>

#include "app/caret/app_appearance.h"
#include "app/caret/theme.h"

namespace wf {

class CaretFeedbackView final : public QWidget {
 public:
  static constexpr qreal cornerRadius = 8;

  CaretFeedbackView(const std::string& face, const std::string& text, const Theme& theme, ColourScheme scheme,
                    QWidget* parent = nullptr);

  const QLabel& faceLabel() const { return *face_; }
  const QLabel& textLabel() const { return *text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor background_;
  QColor edge_;
  QLabel* face_;
  QLabel* text_;
};

}  // namespace wf
