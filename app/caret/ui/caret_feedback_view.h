#pragma once
// What the feedback bubble shows: Caret's face and one line of text on a
// rounded background (radius 8), 12 points of room left and right, 8 above
// and below, at its own ideal size: it never wraps or stretches.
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
  QLabel* face_;
  QLabel* text_;
};

}  // namespace wf
