#pragma once
// One line of text that, when too long for its width, loses its middle
// (a long path keeps its start and its file name).
#include <QLabel>

namespace wf {

class MiddleElidedLabel final : public QLabel {
 public:
  MiddleElidedLabel(const QString& text, QWidget* parent);

  // The whole text, however it is drawn.
  const QString& fullText() const { return fullText_; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void elide();
  QString fullText_;
};

}  // namespace wf
