/*
 * Shows a read-only snippet in a box as tall as its lines. layOut turns the viewport's width into
 * a column count, has SnippetLayout break the text to it, shows the result and fixes the height;
 * the constructor and each resize call it. Copying maps the selection back through the same
 * layout, so layout_ must match the text on show.
 */
#include "app/settings/ui/snippet_text.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

#include "app/settings/ui/settings_style.h"

namespace wf {

namespace {
// The room between the box's edge and the text.
constexpr int snippetInset = 8;
}  // namespace

SnippetText::SnippetText(const QString& snippet, QWidget* parent) : QPlainTextEdit(parent), snippet_(snippet) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFont(settings_style::monospacedFont(settings_style::captionPoints));
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(snippetInset);
  viewport()->setBackgroundRole(QPalette::AlternateBase);
  viewport()->setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(snippet_);
  layOut();
}

SnippetText::~SnippetText() = default;

int SnippetText::textHeight() const {
  // The last line's foot, below the inset above the first, and the inset
  // again below it.
  const qreal foot = blockBoundingGeometry(document()->lastBlock()).bottom();
  // Rounded up, since a lost fraction could clip the last line and there is no scroll bar to reach
  // it.
  return int(std::ceil(foot + document()->documentMargin())) + 2 * frameWidth();
}

QSize SnippetText::sizeHint() const { return {QPlainTextEdit::sizeHint().width(), textHeight()}; }

void SnippetText::layOut() {
  // At width 216 with an M 7 wide, room is 200 and columns is 28. A box too narrow for text, even
  // with negative room, still gets 2 columns.
  const int room = viewport()->width() - 2 * snippetInset;
  const int columns = std::max(2, room / std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))));
  // setFixedHeight below can cause another resize, which comes back here; the unchanged column
  // count ends that loop. Returning early also keeps the selection, which setPlainText would
  // clear.
  if (layout_ && columns == laidOutColumns_) return;
  laidOutColumns_ = columns;
  layout_ = std::make_unique<SnippetLayout>(snippet_.toStdU16String(), std::size_t(columns));
  setPlainText(QString::fromStdU16String(layout_->shown()));
  const int height = textHeight();
  if (height != this->height()) {
    setFixedHeight(height);
    updateGeometry();
  }
}

void SnippetText::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  layOut();
}

QMimeData* SnippetText::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  // Positions in the shown text count the added breaks, so both ends are mapped back before the
  // snippet is cut.
  const std::size_t start = layout_->snippetPosition(std::size_t(cursor.selectionStart()));
  const std::size_t end = layout_->snippetPosition(std::size_t(cursor.selectionEnd()));
  auto* data = new QMimeData;
  data->setText(snippet_.mid(qsizetype(start), qsizetype(end - start)));
  return data;
}

}  // namespace wf
