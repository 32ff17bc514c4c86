#pragma once
// Plain text in a frame of a fixed width, on as many lines as it needs:
// broken between words where it can and inside a run too long for a line,
// so every character shows (QLabel's word wrap lets such a run spill past
// its edge). Each line stands against the frame's leading or trailing
// edge as asked; the text is centred vertically in the widget's height,
// which it never takes less of than it needs.
#include <QTextLayout>
#include <QWidget>

namespace wf {

class WrappingLabel final : public QWidget {
 public:
  WrappingLabel(int width, Qt::Alignment alignment, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void layOut();

  int width_;
  Qt::Alignment alignment_;
  QString text_;
  QTextLayout layout_;
  qreal textHeight_ = 0;
};

}  // namespace wf
