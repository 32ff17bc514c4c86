#pragma once
// The popup of "save with comment" on screen: "Add a comment", the start of
// the selection (two lines at most, cut with an ellipsis), the comment field
// and the key hints. Return in the field saves, Control-Return anywhere in
// the popup (whatever else is held) saves and asks for the notebook,
// Escape cancels. The popup never closes itself: its callbacks do.
//
// Laid out 14 points from the panel's edges, 8 points between the rows.
// Colours are the fixed roles of the iris theme, so the popup looks the same
// for every caret colour.
//
// Main thread only.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "app/notebook/comment_popup.h"

namespace wf {

class CommentPopupWindow final : public QWidget, public CommentPopup {
 public:
  static constexpr int margin = 14;
  static constexpr int excerptWidth = 392;
  static constexpr int excerptLines = 2;

  explicit CommentPopupWindow(CommentPopup::Options options, QWidget* parent = nullptr);

  QLineEdit& commentField() { return commentField_; }
  QLabel& titleLabel() { return title_; }
  // The excerpt as shown, cut to two lines.
  QLabel& excerptLabel() { return excerpt_; }
  // The texts of the hint row, in order.
  QStringList hintTexts() const;

  // `text` cut to `lines` lines of `width` pixels in `font`, the last one
  // ending in "…" when the text goes on.
  static QString elidedToLines(const QString& text, const QFont& font, int width, int lines);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Control-Return: true when the event was it (and the popup saved).
  bool handleSaveAndOpen(const QKeyEvent& event);
  void applyColours();

  QLabel title_;
  QLabel excerpt_;
  QLineEdit commentField_;
  QWidget hints_;
};

}  // namespace wf
