/*
 * Lays out two stacked texts with an arrow beside them, and turns a left press and release on the
 * row into one call of the given function with the given address.
 */
#include "app/settings/ui/guides_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/settings/ui/settings_style.h"

namespace wf {

using namespace settings_style;

GuidesRow::GuidesRow(std::string address, std::function<void(const std::string&)> open, QWidget* parent)
    : QWidget(parent), address_(std::move(address)), open_(std::move(open)) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(QStringLiteral("Guides and tips"));
  // The column takes the spare width through its stretch of 1, which keeps the arrow at the edge.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(new QLabel(QStringLiteral("Guides and tips")));
  column->addWidget(
      secondaryText(QStringLiteral("Shortcuts, Meetings, Prompts and dictation, explained."), captionFont()));
  row->addLayout(column, 1);
  QLabel* arrow = symbolLabel("arrow.up.right", 12, Tint::secondary);
  // The arrow is decoration: with no name of its own, the row's name speaks for it.
  arrow->setAccessibleName({});
  row->addWidget(arrow, 0, Qt::AlignVCenter);
}

void GuidesRow::mousePressEvent(QMouseEvent* event) { event->setAccepted(event->button() == Qt::LeftButton); }

void GuidesRow::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the row cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
}

}  // namespace wf
