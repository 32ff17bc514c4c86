#include "app/settings/ui/settings_style.h"

#include <QHBoxLayout>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"

namespace wf::settings_style {

QFont bodyFont() { return systemFont(bodyPoints); }
QFont calloutFont() { return systemFont(calloutPoints); }
QFont captionFont() { return systemFont(captionPoints); }
QFont headlineFont() { return systemFont(bodyPoints, QFont::Bold); }
QFont mediumFont() { return systemFont(bodyPoints, QFont::Medium); }
QFont monospacedFont(qreal points) { return systemFont(points, QFont::Normal, true); }

QColor orange() { return QColor(0xFF, 0x95, 0x00); }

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

QWidget* problemLabel(const QString& text, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("problem"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(symbolLabel("exclamationmark.triangle.fill", 12, box, orange()), 0, Qt::AlignTop);
  auto* label = plainText(text, bodyFont(), box);
  label->setObjectName(QStringLiteral("problemText"));
  setTextColour(*label, orange());
  row->addWidget(label, 1);
  return box;
}

QLabel* symbolLabel(std::string_view symbol, qreal points, QWidget* parent, QColor colour) {
  auto* label = new QLabel(parent);
  if (!colour.isValid()) colour = parent ? parent->palette().color(QPalette::PlaceholderText) : QColor(Qt::gray);
  label->setPixmap(SystemSymbol::pixmap(symbol, points, colour, parent ? parent->devicePixelRatioF() : 1));
  label->setAccessibleName(qText(symbol));
  return label;
}

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace wf::settings_style
