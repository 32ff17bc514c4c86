#include "app/settings/ui/settings_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"

namespace wf::settings_style {

namespace {

// The box of a group: a rounded rectangle a shade off the window.
class GroupBox final : public QFrame {
 protected:
  void paintEvent(QPaintEvent*) override {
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

QFont bodyFont() { return systemFont(bodyPoints); }
QFont calloutFont() { return systemFont(calloutPoints); }
QFont captionFont() { return systemFont(captionPoints); }
QFont headlineFont() { return systemFont(bodyPoints, QFont::Bold); }
QFont mediumFont() { return systemFont(bodyPoints, QFont::Medium); }
QFont monospacedFont(qreal points) { return systemFont(points, QFont::Normal, true); }

QColor orange() { return QColor(0xFF, 0x95, 0x00); }
QColor successColour() { return QColor(0x2E, 0xA0, 0x43); }
QColor secondarySymbolColour() { return QColor(0x8E, 0x8E, 0x93); }

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* secondaryText(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = plainText(text, font, parent);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

QLabel* plainText(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* symbolLabel(std::string_view name, qreal points, QColor colour, QWidget* parent, SymbolFrame frame) {
  auto* label = new QLabel(parent);
  if (!colour.isValid()) colour = parent ? parent->palette().color(QPalette::PlaceholderText) : QColor(Qt::gray);
  // Drawn for the parent's screen when there is one; a label made before it
  // has a place is drawn sharp enough for a high-density screen.
  label->setPixmap(SystemSymbol::pixmap(name, points, colour, parent ? parent->devicePixelRatioF() : 2));
  if (frame == SymbolFrame::padded) {
    label->setFixedSize(int(points) + 2, int(points) + 2);
    label->setAlignment(Qt::AlignCenter);
  }
  label->setAccessibleName(qText(name));
  return label;
}

QWidget* problemLabel(const QString& text, QWidget* parent, const QFont& font) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("problem"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(symbolLabel("exclamationmark.triangle.fill", 12, orange(), box, SymbolFrame::exact), 0, Qt::AlignTop);
  auto* label = plainText(text, font, box);
  label->setObjectName(QStringLiteral("problemText"));
  setTextColour(*label, orange());
  row->addWidget(label, 1);
  return box;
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
  column->addWidget(box_);
}

void FormGroup::addRow(QWidget* row) {
  auto* rows = static_cast<QVBoxLayout*>(box_->layout());
  if (rows_++ > 0) rows->addWidget(new Hairline);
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
  if (!subtitle.isEmpty() || subtitleLabel) {
    QLabel* caption = secondaryText(subtitle, captionFont());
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
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  column_->setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(column_);
  layout->setContentsMargins(0, 0, 4, 0);
  layout->setSpacing(20);
  layout->addStretch(1);
  scroll->setWidget(column_);
  outer->addWidget(scroll);
}

FormPage* FormPage::fill(QWidget& section) {
  auto* layout = new QVBoxLayout(&section);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* form = new FormPage;
  layout->addWidget(form);
  return form;
}

FormGroup* FormPage::addGroup(const QString& header) {
  auto* layout = static_cast<QVBoxLayout*>(column_->layout());
  auto* group = new FormGroup(header);
  layout->insertWidget(layout->count() - 1, group);
  return group;
}

}  // namespace wf::settings_style
