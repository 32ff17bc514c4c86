#pragma once
// The acknowledgements sheet: the credits and licence notices in one
// selectable, scrolling text, and "Done" (Return) to close it.
//
// Main thread only.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wf {

class AcknowledgementsView final : public QDialog {
 public:
  explicit AcknowledgementsView(const QString& text, QWidget* parent = nullptr);

  const QPlainTextEdit& text() const { return *text_; }
  QPushButton& doneButton() { return *done_; }

 private:
  QPlainTextEdit* text_;
  QPushButton* done_;
};

}  // namespace wf
