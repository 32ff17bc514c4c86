#include "app/notebook/ui/notebook_entry_list_view.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/picker/ui/theme_colour.h"

namespace wf {

namespace {

constexpr double frameInterval = 1.0 / 60;
constexpr int lineStep = 40;

double easeInOut(double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }

}  // namespace

NotebookEntryListView::NotebookEntryListView(NotebookListModel& model, NotebookEntryDelegate& delegate,
                                             MainQueue& mainQueue, QWidget* parent)
    : QAbstractItemView(parent), model_(model), delegate_(delegate), mainQueue_(mainQueue) {
  setSelectionMode(NoSelection);
  setEditTriggers(NoEditTriggers);
  setDragEnabled(false);
  setAutoScroll(false);
  setMouseTracking(true);
  setVerticalScrollMode(ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  setModel(&model_);
  setItemDelegate(&delegate_);
  QObject::connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { holdTopRow(); });
  resetHeights(fullRowWidth());
}

NotebookEntryListView::~NotebookEntryListView() { stopScrollAnimation(); }

int NotebookEntryListView::rowCount() const { return model_.rowCount(); }

int NotebookEntryListView::fullRowWidth() const { return std::max(1, maximumViewportSize().width() - 2 * padding); }

int NotebookEntryListView::rowWidthBesideScrollBar() const {
  // As the scroll area makes room for the bar: none where the style lays
  // it over the content.
  QScrollBar* bar = verticalScrollBar();
  const bool overlaps = bar->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar) != 0;
  return std::max(1, fullRowWidth() - (overlaps ? 0 : bar->sizeHint().width()));
}

bool NotebookEntryListView::rowsOverflow() const {
  return 2 * padding + offsets_.total() > viewport()->height();
}

bool NotebookEntryListView::rowsOnScreenMeasured() const {
  const int count = rowCount();
  if (count == 0) return true;
  const std::int64_t scroll = verticalOffset();
  for (int row = rowAtViewportY(0); row < count && rowTop(row) - scroll < viewport()->height(); ++row)
    if (!offsets_.isMeasured(static_cast<std::size_t>(row))) return false;
  return true;
}

int NotebookEntryListView::verticalOffset() const { return verticalScrollBar()->value(); }

std::int64_t NotebookEntryListView::rowTop(int row) const {
  return padding + offsets_.offset(static_cast<std::size_t>(row));
}

int NotebookEntryListView::rowAtViewportY(int y) const {
  return static_cast<int>(offsets_.rowAt(std::int64_t{verticalOffset()} + y - padding));
}

std::optional<int> NotebookEntryListView::firstVisibleRow() const {
  if (rowCount() == 0) return std::nullopt;
  return rowAtViewportY(0);
}

QStyleOptionViewItem NotebookEntryListView::rowOption(int row) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = QRect(padding, static_cast<int>(rowTop(row) - verticalOffset()), rowWidth_,
                      offsets_.height(static_cast<std::size_t>(row)));
  option.state.setFlag(QStyle::State_MouseOver, hoveredRow_ == row);
  return option;
}

QRect NotebookEntryListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  return rowOption(index.row()).rect;
}

QModelIndex NotebookEntryListView::indexAt(const QPoint& point) const {
  if (rowCount() == 0 || point.x() < padding || point.x() >= padding + rowWidth_) return {};
  const std::int64_t y = std::int64_t{verticalOffset()} + point.y();
  if (y < padding || y >= padding + offsets_.total()) return {};
  return model_.index(rowAtViewportY(point.y()));
}

void NotebookEntryListView::scrollTo(const QModelIndex& index, ScrollHint) {
  if (!index.isValid()) return;
  setScrollValue(rowTop(index.row()));
  ensureLaidOut();
}

// ---- Heights ---------------------------------------------------------------

void NotebookEntryListView::resetHeights(int width) {
  const int estimates[] = {delegate_.estimatedHeight(NotebookListModel::Kind::header),
                           delegate_.estimatedHeight(NotebookListModel::Kind::entry),
                           delegate_.estimatedHeight(NotebookListModel::Kind::divider)};
  std::vector<int> heights(static_cast<std::size_t>(rowCount()));
  for (std::size_t row = 0; row < heights.size(); ++row)
    heights[row] = estimates[static_cast<int>(model_.row(static_cast<int>(row)).kind)];
  offsets_.reset(std::move(heights));
  rowWidth_ = width;
  anchorRow_ = 0;
}

bool NotebookEntryListView::measure(int row) {
  const int height = delegate_.sizeHint(rowOption(row), model_.index(row)).height();
  return offsets_.setMeasured(static_cast<std::size_t>(row), height) != 0;
}

void NotebookEntryListView::setRowWidth(int width) {
  if (width != rowWidth_) remeasureRows(width);
}

void NotebookEntryListView::remeasureRows(int width) {
  if (rowCount() == 0) {
    resetHeights(width);
    return;
  }
  // Every height changes; the top row stays where it is.
  const int first = rowAtViewportY(0);
  const std::int64_t screenY = rowTop(first) - verticalOffset();
  resetHeights(width);
  updateScrollRange();
  setScrollValue(rowTop(first) - screenY);
  anchorRow_ = first;
}

void NotebookEntryListView::ensureLaidOut() {
  // Rows are measured at the width they are shown at; before the list is
  // shown its size is not yet the window's.
  if (adjusting_ || !isVisible()) return;
  adjusting_ = true;
  // Rows are as wide as the list leaves them beside its scroll bar while
  // they overflow it, and also while rows on screen are not measured yet,
  // so that a long note, which makes the bar appear, is laid out once, at
  // the width it is shown at. Rows found to fit are measured again at the
  // full width; all of them are on screen, so they are few and short.
  for (int round = 0; round < 2; ++round) {
    const bool full = !rowsOverflow() && rowsOnScreenMeasured();
    setRowWidth(full ? fullRowWidth() : rowWidthBesideScrollBar());
    measureRowsOnScreen();
    if (full || rowsOverflow()) break;
  }
  if (rowCount() > 0) anchorRow_ = rowAtViewportY(0);
  updateScrollRange();
  placeOverlay();
  adjusting_ = false;
}

void NotebookEntryListView::measureRowsOnScreen() {
  const int count = rowCount();
  const int height = viewport()->height();
  for (int pass = 0; pass < 8 && count > 0; ++pass) {
    const std::int64_t scroll = verticalOffset();
    const auto anchorTop = rowTop(std::min(anchorRow_, count - 1)) - scroll;
    if (anchorRow_ >= count || anchorTop >= height ||
        anchorTop + offsets_.height(static_cast<std::size_t>(anchorRow_)) <= 0)
      anchorRow_ = rowAtViewportY(0);
    std::int64_t shift = 0;
    bool changed = false;
    for (int row = rowAtViewportY(0); row < count && rowTop(row) - scroll < height; ++row) {
      if (offsets_.isMeasured(static_cast<std::size_t>(row))) continue;
      const int before = offsets_.height(static_cast<std::size_t>(row));
      changed |= measure(row);
      // A row above the anchor grew or shrank: the anchor keeps its place.
      if (row < anchorRow_) shift += offsets_.height(static_cast<std::size_t>(row)) - before;
    }
    if (!changed) break;
    updateScrollRange();
    if (shift != 0) setScrollValue(scroll + shift);
  }
}

void NotebookEntryListView::updateScrollRange() {
  const std::int64_t total = 2 * padding + offsets_.total();
  const auto maximum = static_cast<int>(std::max<std::int64_t>(0, total - viewport()->height()));
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(std::max(1, viewport()->height()));
  bar->setSingleStep(lineStep);
  if (bar->maximum() != maximum || bar->minimum() != 0) bar->setRange(0, maximum);
}

void NotebookEntryListView::setScrollValue(std::int64_t value) {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(static_cast<int>(std::clamp<std::int64_t>(value, 0, bar->maximum())));
}

void NotebookEntryListView::updateGeometries() {
  QAbstractItemView::updateGeometries();
  updateScrollRange();
}

void NotebookEntryListView::scrollContentsBy(int, int) {
  viewport()->update();
  ensureLaidOut();
}

void NotebookEntryListView::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  ensureLaidOut();
}

void NotebookEntryListView::changeEvent(QEvent* event) {
  QAbstractItemView::changeEvent(event);
  // Rows are laid out in the list's font: in another one every row is
  // measured anew, as at another width.
  if (event->type() != QEvent::FontChange) return;
  remeasureRows(rowWidth_);
  ensureLaidOut();
  viewport()->update();
}

// ---- Changes of the listing ------------------------------------------------

void NotebookEntryListView::holdTopRow() {
  if (resetAnchor_ || rowCount() == 0) return;
  const int first = rowAtViewportY(0);
  resetAnchor_ = model_.identity(first);
  resetAnchorScreenY_ = rowTop(first) - verticalOffset();
}

void NotebookEntryListView::reset() {
  QAbstractItemView::reset();
  removeOverlay();
  stopScrollAnimation();
  hoveredRow_.reset();
  pressedRow_.reset();
  resetHeights(rowWidth_);
  updateScrollRange();
  std::optional<int> anchor = resetAnchor_ ? model_.rowOf(*resetAnchor_) : std::nullopt;
  resetAnchor_.reset();
  setScrollValue(anchor ? rowTop(*anchor) - resetAnchorScreenY_ : 0);
  if (anchor) anchorRow_ = *anchor;
  ensureLaidOut();
  viewport()->update();
}

// ---- Scrolling to a day ----------------------------------------------------

void NotebookEntryListView::scrollRowToTop(int row) {
  stopScrollAnimation();
  if (row < 0 || row >= rowCount()) return;
  const std::int64_t start = verticalOffset();
  auto elapsed = std::make_shared<double>(0);
  scrollAnimation_ = mainQueue_.scheduleRepeating(frameInterval, [this, row, start, elapsed] {
    *elapsed += frameInterval;
    const double t = std::min(1.0, *elapsed / scrollDuration);
    // The row's place is read afresh: rows passing by get measured.
    const std::int64_t target = std::min<std::int64_t>(rowTop(row), verticalScrollBar()->maximum());
    setScrollValue(start + std::llround(static_cast<double>(target - start) * easeInOut(t)));
    if (t < 1.0) return;
    stopScrollAnimation();
    setScrollValue(rowTop(row));
    anchorRow_ = row;
    ensureLaidOut();
  });
}

void NotebookEntryListView::stopScrollAnimation() { scrollAnimation_.invalidate(); }

// ---- Painting --------------------------------------------------------------

void NotebookEntryListView::paintEvent(QPaintEvent* event) {
  ensureLaidOut();
  QPainter painter(viewport());
  // The rows draw what lies in the clip only.
  painter.setClipRect(event->rect());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::AlternateBase));
  const int count = rowCount();
  const std::int64_t scroll = verticalOffset();
  if (count > 0) {
    for (int row = rowAtViewportY(0); row < count && rowTop(row) - scroll < viewport()->height(); ++row) {
      if (!offsets_.isMeasured(static_cast<std::size_t>(row))) measure(row);
      delegate_.paint(&painter, rowOption(row), model_.index(row));
    }
  }
  delegate_.endFrame();
}

// ---- The pointer -----------------------------------------------------------

void NotebookEntryListView::setHovered(std::optional<int> row) {
  if (row == hoveredRow_) return;
  hoveredRow_ = row;
  viewport()->update();
}

void NotebookEntryListView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  pressedRow_.reset();
  pressedPart_ = NotebookEntryDelegate::Part::none;
  pressIsSecondClick_ = false;
  if (!index.isValid() || event->button() != Qt::LeftButton) {
    removeOverlay();
    return;
  }
  const auto part = delegate_.partAt(rowOption(index.row()), index, event->position().toPoint());
  if (part == NotebookEntryDelegate::Part::text) {
    showOverlay(index.row());
    forwarding_ = true;
    forwardToOverlay(event);
    return;
  }
  removeOverlay();
  pressedRow_ = index.row();
  pressedPart_ = part;
}

void NotebookEntryListView::mouseMoveEvent(QMouseEvent* event) {
  if (forwarding_) {
    forwardToOverlay(event);
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  setHovered(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (index.isValid()) {
    switch (delegate_.partAt(rowOption(index.row()), index, event->position().toPoint())) {
      case NotebookEntryDelegate::Part::text: shape = Qt::IBeamCursor; break;
      case NotebookEntryDelegate::Part::link:
        if (const NotebookEntryRow* row = delegate_.entryRow(rowOption(index.row()), index);
            row && row->link && row->link->opens)
          shape = Qt::PointingHandCursor;
        break;
      default: break;
    }
  }
  viewport()->setCursor(shape);
}

void NotebookEntryListView::mouseReleaseEvent(QMouseEvent* event) {
  if (forwarding_) {
    forwardToOverlay(event);
    forwarding_ = false;
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  const auto pressedRow = std::exchange(pressedRow_, std::nullopt);
  if (!index.isValid() || pressedRow != index.row() || event->button() != Qt::LeftButton) return;
  const auto part = delegate_.partAt(rowOption(index.row()), index, event->position().toPoint());
  if (part != pressedPart_ || part == NotebookEntryDelegate::Part::none || part == NotebookEntryDelegate::Part::text)
    return;
  if (part == NotebookEntryDelegate::Part::deleteButton) {
    if (std::exchange(pressIsSecondClick_, false)) return;
    // The row goes away: what slides under the pointer shows no buttons
    // until the pointer moves.
    setHovered(std::nullopt);
  }
  if (onPartActivated) onPartActivated(index.row(), part);
}

void NotebookEntryListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt reports the second press of a double click as a press followed by
  // this event, or (when nothing took the press) as this event alone; the
  // base class turns the latter into a press.
  QAbstractItemView::mouseDoubleClickEvent(event);
  pressIsSecondClick_ = true;
}

bool NotebookEntryListView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) setHovered(std::nullopt);
  if (event->type() == QEvent::ToolTip) {
    // Asked of the row as it is drawn, so hidden buttons give no tooltip.
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && delegate_.helpEvent(help, this, rowOption(index.row()), index)) return true;
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QAbstractItemView::viewportEvent(event);
}

void NotebookEntryListView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: QAbstractItemView::keyPressEvent(event); return;
  }
  event->accept();
}

// ---- Selecting part of a text ----------------------------------------------

void NotebookEntryListView::showOverlay(int row) {
  std::shared_ptr<QTextEdit> field = delegate_.selectableText(rowOption(row), model_.index(row));
  if (!field) return;
  if (overlay_ && overlay_ != field) overlay_->hide();
  overlay_ = std::move(field);
  overlayRow_ = row;
  // A press starts afresh: the caret at the start, nothing selected.
  overlay_->setTextCursor(QTextCursor(overlay_->document()));
  placeOverlay();
  if (!overlay_) return;
  overlay_->show();
  overlay_->setFocus(Qt::MouseFocusReason);
}

void NotebookEntryListView::placeOverlay() {
  if (!overlay_) return;
  if (overlayRow_ < 0 || overlayRow_ >= rowCount()) {
    overlay_->hide();
    return;
  }
  const QStyleOptionViewItem option = rowOption(overlayRow_);
  // A row out of sight is not laid out for its field: the field waits,
  // hidden, until the row comes back.
  if (!option.rect.intersects(viewport()->rect())) {
    overlay_->hide();
    return;
  }
  const QModelIndex index = model_.index(overlayRow_);
  // Laid out anew (at a new width or in a new font, or its entry changed)
  // the row has a field of its own: the selection and the focus move to it
  // from the one shown until now, which the list holds until then.
  std::shared_ptr<QTextEdit> field = delegate_.selectableText(option, index);
  if (!field) {
    removeOverlay();
    return;
  }
  if (field != overlay_) {
    const QTextCursor was = overlay_->textCursor();
    // Within the text as it is now.
    const int end = std::max(0, field->document()->characterCount() - 1);
    QTextCursor cursor(field->document());
    cursor.setPosition(std::min(was.anchor(), end));
    cursor.setPosition(std::min(was.position(), end), QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    if (overlay_->hasFocus()) field->setFocus(Qt::OtherFocusReason);
    overlay_->hide();
    overlay_ = std::move(field);
  }
  const QRect rect = delegate_.partRect(option, index, NotebookEntryDelegate::Part::text);
  overlay_->setGeometry(rect);
  overlay_->setVisible(rect.isValid() && rect.intersects(viewport()->rect()));
}

void NotebookEntryListView::removeOverlay() {
  forwarding_ = false;
  overlayRow_ = -1;
  if (!overlay_) return;
  // The field stays with its row's layout, if the delegate still holds it.
  overlay_->hide();
  overlay_.reset();
}

void NotebookEntryListView::forwardToOverlay(QMouseEvent* event) {
  if (!overlay_) return;
  QWidget* target = overlay_->viewport();
  const QPointF local = target->mapFrom(viewport(), event->position());
  QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                        event->buttons(), event->modifiers());
  QApplication::sendEvent(target, &forwarded);
}

}  // namespace wf
