/*
 * Lays out a warning symbol, a wrapping message and a button in one row over a tinted rounded
 * rectangle. A click goes straight to AppState, and the banner keeps no state of its own about the
 * permission.
 */
#include "app/settings/ui/accessibility_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/caret/ui/theme_colours.h"
#include "app/core/app_state.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using namespace settings_style;

AccessibilityBanner::AccessibilityBanner(AppState& state, QWidget* parent)
    : QWidget(parent), button_(new QPushButton(QStringLiteral("Open Settings…"))) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(8);
  row->addWidget(symbolLabel("exclamationmark.triangle.fill", 14, Tint::warning));
  auto* message = new QLabel(QStringLiteral("Wrenfold needs Accessibility access to intercept keyboard events."));
  message->setFont(systemFont(12));
  message->setWordWrap(true);
  row->addWidget(message, 1);
  button_->setDefault(true);
  row->addWidget(button_);
  // The lambda holds the caller's AppState by reference, so that object must outlive the banner;
  // with `this` as context the connection ends when the banner is destroyed.
  QObject::connect(button_, &QPushButton::clicked, this, [&state] { state.requestAccessibility(); });
}

void AccessibilityBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = tintColour(Tint::warning, palette());
  fill.setAlphaF(0.10);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace wf
