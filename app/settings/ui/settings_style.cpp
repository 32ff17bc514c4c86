#include "app/settings/ui/settings_style.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"
#include "app/picker/ui/floating_panel.h"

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
  Hairline() {
    setObjectName(QStringLiteral("hairline"));
    setFixedHeight(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Mid)); }
};

// Runs its work again on every change of its widget's palette or screen;
// a child of the widget, so it goes with it.
class PaletteFollower final : public QObject {
 public:
  PaletteFollower(QWidget& widget, std::function<void()> apply) : QObject(&widget), apply_(std::move(apply)) {
    widget.installEventFilter(this);
    run();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) run();
    return false;
  }

 private:
  // A colour the work sets on the widget's own palette is itself a palette
  // change: it is not followed again.
  void run() {
    if (running_) return;
    running_ = true;
    apply_();
    running_ = false;
  }

  std::function<void()> apply_;
  bool running_ = false;
};

}  // namespace

QFont bodyFont() { return systemFont(bodyPoints); }
QFont calloutFont() { return systemFont(calloutPoints); }
QFont captionFont() { return systemFont(captionPoints); }
QFont headlineFont() { return systemFont(bodyPoints, QFont::Bold); }
QFont mediumFont() { return systemFont(bodyPoints, QFont::Medium); }
QFont monospacedFont(qreal points) { return systemFont(points, QFont::Normal, true); }

QColor tintColour(Tint tint, const QPalette& palette) {
  const bool dark = FloatingPanel::colourSchemeOf(palette) == ColourScheme::dark;
  switch (tint) {
    case Tint::secondary: return palette.color(QPalette::PlaceholderText);
    case Tint::primary: return palette.color(QPalette::ButtonText);
    // The desktop's bright orange reads on dark windows; on white it needs
    // a deeper shade to stand out as text and as a symbol.
    case Tint::warning: return dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xC4, 0x55, 0x00);
    case Tint::success: return dark ? QColor(0x32, 0xD7, 0x4B) : QColor(0x2E, 0xA0, 0x43);
  }
  return palette.color(QPalette::WindowText);
}

void followPalette(QWidget& widget, std::function<void()> apply) { new PaletteFollower(widget, std::move(apply)); }

void showSymbol(QLabel& label, std::string_view name, qreal points, Tint tint) {
  followPalette(label, [&label, name = std::string(name), points, tint] {
    label.setPixmap(SystemSymbol::pixmap(name, points, tintColour(tint, label.palette()), label.devicePixelRatioF()));
  });
}

void showSymbol(QAbstractButton& button, std::string_view name, qreal points, Tint tint) {
  followPalette(button, [&button, name = std::string(name), points, tint] {
    button.setIcon(
        SystemSymbol::pixmap(name, points, tintColour(tint, button.palette()), button.devicePixelRatioF()));
  });
}

void setTextTint(QLabel& label, Tint tint) {
  followPalette(label, [&label, tint] {
    const QColor colour = tintColour(tint, label.palette());
    if (label.palette().color(QPalette::WindowText) != colour || label.foregroundRole() != QPalette::WindowText)
      setTextColour(label, colour);
  });
}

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

QLabel* symbolLabel(std::string_view name, qreal points, Tint tint, QWidget* parent, SymbolFrame frame) {
  auto* label = new QLabel(parent);
  label->setObjectName(qText(name));
  showSymbol(*label, name, points, tint);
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
  // As tall as the text's first line, the symbol centred in it: level with
  // the words, not riding above them, however many lines the text takes.
  QLabel* symbol = symbolLabel("exclamationmark.triangle.fill", 12, Tint::warning, box, SymbolFrame::exact);
  symbol->setObjectName(QStringLiteral("problemSymbol"));
  symbol->setFixedHeight(QFontMetrics(font).height());
  symbol->setAlignment(Qt::AlignCenter);
  row->addWidget(symbol, 0, Qt::AlignTop);
  auto* label = plainText(text, font, box);
  label->setObjectName(QStringLiteral("problemText"));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTextTint(*label, Tint::warning);
  row->addWidget(label, 1);
  return box;
}

void SecondaryCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style draws a check box's title in the window text role; a
  // disabled one keeps the palette's own dimmed colour.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    option.palette.setColor(group, QPalette::WindowText, palette().color(group, QPalette::PlaceholderText));
  painter.drawControl(QStyle::CE_CheckBox, option);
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
  QWidget* hairline = nullptr;
  if (!rows_.empty()) {
    hairline = new Hairline;
    rows->addWidget(hairline);
  }
  row->setContentsMargins(0, 6, 0, 6);
  rows->addWidget(row);
  rows_.emplace_back(row, hairline);
  row->installEventFilter(this);
  placeHairlines();
}

int FormGroup::shownHairlines() const {
  int shown = 0;
  for (const auto& [row, hairline] : rows_)
    if (hairline && !hairline->isHidden()) ++shown;
  return shown;
}

bool FormGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) placeHairlines();
  return QWidget::eventFilter(watched, event);
}

void FormGroup::placeHairlines() {
  bool shownAbove = false;
  for (const auto& [row, hairline] : rows_) {
    const bool shown = !row->isHidden();
    if (hairline) hairline->setVisible(shown && shownAbove);
    shownAbove = shownAbove || shown;
  }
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
