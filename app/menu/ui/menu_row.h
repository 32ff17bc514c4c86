#pragma once
// The menu's row control: a full-width button at least 26 points high
// whose content the caller lays out, with 8 points of room left and right
// and a rounded highlight (radius 8) in the theme's fill colour while the
// pointer is over it. The whole rounded area takes the click. A disabled
// row is not highlighted.
#include <QAbstractButton>
#include <QColor>
#include <QHBoxLayout>
#include <functional>

namespace wf {

class MenuRow final : public QAbstractButton {
 public:
  static constexpr int minimumHeight = 26;
  static constexpr qreal cornerRadius = 8;

  MenuRow(Qt::Alignment alignment, std::function<void()> action, QWidget* parent = nullptr);

  // Where the caller puts the row's content.
  QHBoxLayout& content() { return *content_; }
  void setHighlightColour(const QColor& colour);
  bool isHovered() const { return hovered_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QHBoxLayout* content_;
  QColor highlight_;
  bool hovered_ = false;
};

}  // namespace wf
