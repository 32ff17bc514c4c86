#pragma once
// A key's name in a small box, as the comment popup's hints show it: 10
// points at medium weight in the primary text colour, 1 point from the
// box's top and bottom and 4 from its sides, on the secondary text colour at
// 15 % opacity with corners of radius 3.
#include <QLabel>

namespace wf {

class CommentKeyBadge final : public QLabel {
 public:
  explicit CommentKeyBadge(const QString& key, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace wf
