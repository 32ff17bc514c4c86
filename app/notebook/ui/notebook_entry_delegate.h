#pragma once
// Draws the notebook window's entry list, row by row (no widget per row):
//
// - a day's header: its title (15 points, semibold), its key (10 points,
//   tertiary), for today a "Today" badge in the accent text colour on the
//   accent fill, and at the far end the number of entries it shows
//   ("3 entries"), 8 points of room above and 2 below;
// - an entry: a rounded card (radius 8, 10 points of inset) on the control
//   background, or tinted with the accent colour at 4 % and edged with it at
//   20 % when highlighted, with a 3-point bar in the accent colour at 60 % in
//   front of the content; the content is the source line (time, "from " and
//   the application, the address link), the comment (13 points, medium) and
//   the text (13 points), both wrapped without a limit of lines; under the
//   pointer, three buttons at the top right: highlight, copy, delete;
// - a section's closing divider, 4 points under its last entry.
//
// Rows are 8 points apart. The room of the buttons is kept also while they
// are hidden, so the text does not wrap anew under the pointer.
//
// Heights of entries depend on the width and are measured only for rows on
// screen; estimatedHeight gives what the list assumes before.
#include <QAbstractItemDelegate>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <optional>

#include "app/caret/theme.h"
#include "app/notebook/notebook_entry_row.h"
#include "app/notebook/ui/notebook_list_model.h"
#include "platform/base/date_format.h"

namespace wf {

class NotebookEntryDelegate final : public QAbstractItemDelegate {
 public:
  // What a point of an entry row is.
  enum class Part { none, highlightButton, copyButton, deleteButton, link, text };

  static constexpr int rowSpacing = 8;
  static constexpr int cardInset = 10;
  static constexpr int cardRadius = 8;
  static constexpr int buttonSize = 16;
  static constexpr int buttonSpacing = 4;
  static constexpr int textPixels = 13;

  // `theme` gives the caret colours in force.
  NotebookEntryDelegate(std::function<Theme()> theme, DateFormat timeFormat, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The measured height of the row at the option's width.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  int estimatedHeight(NotebookListModel::Kind kind) const;

  Part partAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint point) const;
  // Where a part of an entry row is; empty when the row has no such part.
  QRect partRect(const QStyleOptionViewItem& option, const QModelIndex& index, Part part) const;
  QFont textFont(const QFont& base) const;
  // A document laid out as the row lays out a text: no margin, wrapped at
  // word boundaries (or anywhere when a word is too long) at `width`.
  static std::unique_ptr<QTextDocument> textDocument(const QString& text, const QFont& font, int width);

  // The row's texts (for tests and the row's tooltips).
  std::optional<NotebookEntryRow> entryRow(const QModelIndex& index) const;

 private:
  struct EntryLayout;
  EntryLayout layoutEntry(const QStyleOptionViewItem& option, const NotebookEntry& entry) const;
  int headerHeight(const QFont& base) const;
  void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, const NotebookListModel& model,
                   const NotebookListModel::Row& row) const;
  void paintEntry(QPainter& painter, const QStyleOptionViewItem& option, const NotebookEntry& entry) const;
  void paintDivider(QPainter& painter, const QStyleOptionViewItem& option) const;

  std::function<Theme()> theme_;
  DateFormat timeFormat_;
};

}  // namespace wf
