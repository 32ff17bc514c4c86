/*
 * Keeps one drawing of the current entry and scheme, built only when asked for. A new entry or
 * another scheme drops it and requests a repaint; the next call to drawing(), from painting or
 * from outside, lays it out again. Mouse handling is separate and remembers only whether the left
 * button went down here.
 */
#include "widget/ui/notebook_widget_entry_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace wf {

NotebookWidgetEntryView::NotebookWidgetEntryView(WidgetFamily family, Workspace& workspace, Calendar calendar,
                                                 Locale locale, QWidget* parent)
    : QWidget(parent),
      family_(family),
      workspace_(workspace),
      calendar_(std::move(calendar)),
      locale_(std::move(locale)) {
  WidgetSize size = widgetSize(family);
  setFixedSize(size.width, size.height);
  // Qt then skips erasing the background, so painting has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::PointingHandCursor);
}

void NotebookWidgetEntryView::setEntry(NotebookTimelineEntry entry) {
  entry_ = std::move(entry);
  drawing_.reset();
  update();
}

void NotebookWidgetEntryView::setColorScheme(WidgetColorScheme scheme) {
  // Returning early keeps the drawing already laid out.
  if (scheme == scheme_) return;
  scheme_ = scheme;
  drawing_.reset();
  update();
}

const NotebookWidgetDrawing& NotebookWidgetEntryView::drawing() const {
  if (!drawing_) drawing_ = NotebookWidgetDrawing::of(entry_, family_, scheme_, calendar_, locale_);
  return *drawing_;
}

void NotebookWidgetEntryView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawing().paint(painter);
}

void NotebookWidgetEntryView::mousePressEvent(QMouseEvent* event) {
  // Pressing another button also cancels a left press under way.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

// A click is a press and a release inside the widget, as with a button: a
// press dragged off the widget opens nothing.
void NotebookWidgetEntryView::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) workspace_.openURL(notebookLink);
}

}  // namespace wf
