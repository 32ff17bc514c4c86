#pragma once
// A set-up snippet as the connection's set-up shows it: the monospaced
// text, selectable, laid out by SnippetLayout over the box's width (broken
// at spaces, continuations kept at their line's indentation), as tall as
// its lines, inset 8 points on a background a shade off the window. What is
// selected is copied as the snippet's own text, without the breaks the
// layout added.
#include <QPlainTextEdit>
#include <memory>

#include "app/settings/snippet_layout.h"

namespace wf {

class SnippetText final : public QPlainTextEdit {
 public:
  SnippetText(const QString& snippet, QWidget* parent = nullptr);
  ~SnippetText() override;

  // The snippet itself, however it is laid out.
  const QString& text() const { return snippet_; }
  // The snippet as laid out now.
  QString shownText() const { return toPlainText(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Lays the snippet out for the width the box has now.
  void layOut();
  // The height that shows every line with the insets.
  int textHeight() const;

  QString snippet_;
  std::unique_ptr<SnippetLayout> layout_;
  int laidOutColumns_ = 0;
};

}  // namespace wf
