#pragma once
// One line of text that, when too long for its width, is cut with an
// ellipsis: in the middle for a path (it keeps its start and its file
// name), at the end for a text that is read from its start. Never cut
// without the ellipsis, whatever its alignment.
#include <QLabel>

namespace wf {

class ElidedLabel final : public QLabel {
 public:
  ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent);

  // The whole text, however it is drawn.
  const QString& fullText() const { return fullText_; }
  void setFullText(const QString& text);
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void elide();
  Qt::TextElideMode mode_;
  QString fullText_;
};

}  // namespace wf
