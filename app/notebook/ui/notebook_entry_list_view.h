#pragma once
// The notebook window's entry list: one item view over the rows of
// NotebookListModel, drawn by NotebookEntryDelegate, that stays smooth with
// a hundred thousand notes. Only rows that come on screen are measured, once
// the list is shown and at the width they are drawn at; the others count
// with an estimated height (RowOffsets), and whenever a measurement changes
// the rows above what is on screen, the scroll position moves with it so
// nothing on screen jumps. After a change of the listing the row that was
// at the top stays there while it is still listed.
//
// Pointer: the row under it shows its buttons, and only buttons shown take
// a click; a click on a button or an opening link reports the part through
// onPartActivated; pressing on an entry's text lays the row's read-only
// text field over it (NotebookEntryDelegate::selectableText, showing the
// row's own layout), so part of the text can be selected and copied with
// the usual keys. The field follows its row through scrolls and new
// layouts (another width or font, the entry changed), its selection moving
// to the row's new field. The second click of a double click never
// deletes: the first one already did, and the note that slid into its place
// stays.
//
// Main thread only.
#include <QAbstractItemView>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>

#include "app/notebook/row_offsets.h"
#include "app/notebook/ui/notebook_entry_delegate.h"
#include "app/notebook/ui/notebook_list_model.h"
#include "platform/main_queue.h"

namespace wf {

class NotebookEntryListView final : public QAbstractItemView {
 public:
  // Space around the rows.
  static constexpr int padding = 16;
  // How long a scroll to a day takes, easing in and out.
  static constexpr double scrollDuration = 0.3;

  NotebookEntryListView(NotebookListModel& model, NotebookEntryDelegate& delegate, MainQueue& mainQueue,
                        QWidget* parent = nullptr);
  ~NotebookEntryListView() override;

  // A click on a button or an opening link of an entry row.
  std::function<void(int row, NotebookEntryDelegate::Part part)> onPartActivated;

  // Scrolls until `row` is at the top of the list (as far as the list goes),
  // easing in and out over scrollDuration on the main queue.
  void scrollRowToTop(int row);
  bool isScrollAnimating() const { return scrollAnimation_.isValid(); }

  // The first row on screen; none for an empty list.
  std::optional<int> firstVisibleRow() const;
  // The row under the pointer; none when the pointer is elsewhere.
  std::optional<int> hoveredRow() const { return hoveredRow_; }
  // The field laid over an entry's text for selecting; null when none is.
  // The list shares it with the row's layout in the delegate and keeps it
  // whole while it is shown, whatever layouts the delegate lets go.
  QTextEdit* selectableText() const { return overlay_.get(); }
  // Measures the rows on screen now (painting does it too).
  void layoutRows() { ensureLaidOut(); }
  // Remembers the row at the top, so that the next change of the listing
  // keeps it there. The window calls it before the notebook changes (the
  // rows' places refer to the notebook as it was); a reset of the model
  // does it too when nobody did.
  void holdTopRow();

  // How a row is drawn now: its place in the viewport and its state.
  QStyleOptionViewItem rowOption(int row) const;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void reset() override;

 protected:
  QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return {}; }
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
  QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // How wide rows are without the scroll bar, and beside it.
  int fullRowWidth() const;
  int rowWidthBesideScrollBar() const;
  bool rowsOverflow() const;
  bool rowsOnScreenMeasured() const;
  int rowCount() const;
  // The row's top in content coordinates.
  std::int64_t rowTop(int row) const;
  int rowAtViewportY(int y) const;
  // Every row at its estimated height, `width` wide.
  void resetHeights(int width);
  // Lays every row out anew at `width`, the top row kept in place.
  void remeasureRows(int width);
  // The same at another width; nothing at the width the rows have.
  void setRowWidth(int width);
  // Measures what is on screen at a width it chooses, keeping the anchor
  // row in place.
  void ensureLaidOut();
  void measureRowsOnScreen();
  bool measure(int row);
  void setScrollValue(std::int64_t value);
  void updateScrollRange();
  void setHovered(std::optional<int> row);
  void showOverlay(int row);
  void removeOverlay();
  void placeOverlay();
  void forwardToOverlay(QMouseEvent* event);
  void stopScrollAnimation();

  NotebookListModel& model_;
  NotebookEntryDelegate& delegate_;
  MainQueue& mainQueue_;
  RowOffsets offsets_;
  // The width rows are measured and drawn at.
  int rowWidth_ = 1;
  bool adjusting_ = false;
  // The row kept in place while rows around it are measured.
  int anchorRow_ = 0;
  // Across a change of the listing: the row at the top and how far its top
  // was from the top of the list.
  std::optional<NotebookListModel::RowIdentity> resetAnchor_;
  std::int64_t resetAnchorScreenY_ = 0;

  std::optional<int> hoveredRow_;
  std::optional<int> pressedRow_;
  NotebookEntryDelegate::Part pressedPart_ = NotebookEntryDelegate::Part::none;
  // The press being held is the second of a double click.
  bool pressIsSecondClick_ = false;
  std::shared_ptr<QTextEdit> overlay_;
  int overlayRow_ = -1;
  bool forwarding_ = false;

  RepeatingTimer scrollAnimation_;
};

}  // namespace wf
