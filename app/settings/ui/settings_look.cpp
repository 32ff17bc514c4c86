/*
 * Builds the labels, rows and grouped boxes from which settings pages are put together. A page
 * starts with FormPage, asks it for groups and hands each group its rows; the free functions make
 * the rows and labels that go in. Widgets are created without a parent and get one when a layout
 * takes them in, so a label or row that is never added stays the caller's to delete.
 */
#include "app/settings/ui/settings_look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"

namespace wf::settings_look {

namespace {

constexpr qreal bodyPoints = 13;
constexpr qreal calloutPoints = 12;
constexpr qreal captionPoints = 10;

QLabel* secondaryText(const QString& content, qreal points) {
  auto* label = new QLabel(content);
  label->setFont(systemFont(points));
  // Naming a palette role instead of a fixed colour lets the text change with the palette without
  // being made again.
  label->setForegroundRole(QPalette::PlaceholderText);
  label->setWordWrap(true);
  return label;
}

// The box of a group: a rounded rectangle a shade off the window.
class GroupBox final : public QFrame {
 protected:
  void paintEvent(QPaintEvent*) override {
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps its outer half
    // from being cut off at the widget's edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::AlternateBase));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

class Hairline final : public QWidget {
 public:
  Hairline() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Mid)); }
};

}  // namespace

// These three are fixed colours, not palette roles, so they stay the same when the scheme changes.
QColor warningColour() { return QColor(0xF0, 0x8A, 0x00); }
QColor successColour() { return QColor(0x2E, 0xA0, 0x43); }
QColor secondarySymbolColour() { return QColor(0x8E, 0x8E, 0x93); }

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

QLabel* introLabel(const QString& content) { return secondaryText(content, calloutPoints); }
QLabel* captionLabel(const QString& content) { return secondaryText(content, captionPoints); }
QLabel* secondaryLabel(const QString& content) { return secondaryText(content, bodyPoints); }

QLabel* symbolLabel(std::string_view name, const QColor& colour, qreal points) {
  auto* label = new QLabel;
  label->setPixmap(SystemSymbol::pixmap(name, points, colour, 2));
  // The label is 2 larger each way than the symbol, with fractions dropped first: 14 points give
  // 16 by 16, and 12.5 give 14.
  label->setFixedSize(int(points) + 2, int(points) + 2);
  label->setAlignment(Qt::AlignCenter);
  label->setAccessibleName(text(name));
  return label;
}

QWidget* problemLabel(const QString& content) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  // Aligned to the top so that the symbol stays beside the first line when the text wraps.
  layout->addWidget(symbolLabel("exclamationmark.triangle.fill", warningColour(), 12), 0, Qt::AlignTop);
  auto* label = new QLabel(content);
  label->setFont(systemFont(calloutPoints));
  label->setWordWrap(true);
  setTextColour(*label, warningColour());
  layout->addWidget(label, 1);
  return row;
}

FormGroup::FormGroup(const QString& header, QWidget* parent) : QWidget(parent), box_(new GroupBox) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (!header.isEmpty()) {
    auto* title = new QLabel(header);
    title->setFont(systemFont(calloutPoints, QFont::DemiBold));
    title->setContentsMargins(10, 0, 0, 0);
    column->addWidget(title);
  }
  auto* rows = new QVBoxLayout(box_);
  rows->setContentsMargins(12, 4, 12, 4);
  rows->setSpacing(0);
  // The box was made without a parent; adding it here makes it the group's child.
  column->addWidget(box_);
}

void FormGroup::addRow(QWidget* row) {
  // The cast holds because the constructor gives the box a QVBoxLayout, which must not be replaced
  // by another kind.
  auto* rows = static_cast<QVBoxLayout*>(box_->layout());
  // The line goes in before a row, never after it, so three rows get two lines and the last has
  // none below it.
  if (rows_++ > 0) rows->addWidget(new Hairline);
  // Replaces whatever contents margins the row widget had; margins of the row's own layout are
  // kept and add to these.
  row->setContentsMargins(0, 6, 0, 6);
  rows->addWidget(row);
}

QWidget* FormGroup::addLabelledRow(const QString& label, QWidget* content) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(label);
  layout->addWidget(title);
  layout->addStretch(1);
  layout->addWidget(content);
  title->setBuddy(content);
  addRow(row);
  return row;
}

QWidget* switchRow(const QString& title, const QString& subtitle, QCheckBox*& toggle, QLabel** subtitleLabel) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  auto* label = new QLabel(title);
  column->addWidget(label);
  // A caller that asks for the subtitle's label gets one even when the subtitle is empty, so that
  // it can fill in the text later.
  if (!subtitle.isEmpty() || subtitleLabel) {
    QLabel* caption = captionLabel(subtitle);
    column->addWidget(caption);
    if (subtitleLabel) *subtitleLabel = caption;
  }
  layout->addLayout(column, 1);
  toggle = new QCheckBox;
  toggle->setAccessibleName(title);
  label->setBuddy(toggle);
  layout->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

FormPage::FormPage(QWidget* parent) : QWidget(parent), column_(new QWidget) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  // The column takes the viewport's width, so long labels wrap instead of running out sideways,
  // where no scroll bar would reach them.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  column_->setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(column_);
  layout->setContentsMargins(0, 0, 4, 0);
  layout->setSpacing(20);
  // The stretch takes up spare height and keeps the groups at the top. It must stay the last item,
  // because addGroup counts on it.
  layout->addStretch(1);
  scroll->setWidget(column_);
  outer->addWidget(scroll);
}

FormPage* FormPage::fill(QWidget& section) {
  // The section must not have a layout yet, since a widget accepts just one.
  auto* layout = new QVBoxLayout(&section);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* form = new FormPage;
  layout->addWidget(form);
  return form;
}

FormGroup* FormPage::addGroup(const QString& header) {
  auto* layout = static_cast<QVBoxLayout*>(column_->layout());
  auto* group = new FormGroup(header);
  // Inserts before the closing stretch: with two groups the layout counts 3 items, so the third
  // group goes in at index 2.
  layout->insertWidget(layout->count() - 1, group);
  return group;
}

}  // namespace wf::settings_look
