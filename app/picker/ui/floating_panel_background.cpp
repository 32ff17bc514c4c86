/*
 * Paints a rounded, edged rectangle and masks the widget to the same shape. Each paint asks the
 * enclosing panel for its scheme and looks up the colours anew, so a scheme change needs no more
 * than a repaint. The mask depends on size alone and is rebuilt on resize.
 */
#include "app/picker/ui/floating_panel_background.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "app/caret/control_edge_colour.h"
#include "app/caret/theme.h"
#include "app/picker/ui/floating_panel.h"

namespace wf {

namespace {

RgbColour roleRgb(Theme::Role role, ColourScheme scheme) {
  // Built on the first call and reused, since the preset does not vary.
  static const Theme iris{CaretColour(CaretColour::iris).tones()};
  const ThemeColour colour = iris.color(role);
  return scheme == ColourScheme::dark ? colour.dark : colour.light;
}

// Fills the alpha byte: 0x221E1B becomes 0xFF221E1B.
QColor opaque(RgbColour rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb)); }

QPainterPath roundedShape(const QRectF& bounds, qreal radius = FloatingPanelBackground::cornerRadius) {
  QPainterPath path;
  path.addRoundedRect(bounds, radius, radius);
  return path;
}

}  // namespace

QRegion FloatingPanelBackground::roundedRegion(const QRect& rect, qreal radius) {
  // The curves are flattened to a polygon and its points rounded to whole pixels, so the cut has
  // hard steps rather than smooth edges.
  return QRegion(roundedShape(QRectF(rect), radius).toFillPolygon().toPolygon());
}

QColor FloatingPanelBackground::edgeColour(ColourScheme scheme) {
  return opaque(controlEdgeColour(roleRgb(Theme::Role::background, scheme), roleRgb(Theme::Role::secondaryText, scheme)));
}

FloatingPanelBackground::FloatingPanelBackground(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void FloatingPanelBackground::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Children are clipped to the rounded shape.
  setMask(roundedRegion(rect()));
}

void FloatingPanelBackground::paintEvent(QPaintEvent*) {
  const ColourScheme scheme = FloatingPanel::colourSchemeOf(*this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(opaque(roleRgb(Theme::Role::background, scheme)));
  painter.setPen(QPen(edgeColour(scheme), 1));
  // The edge line runs half a point inside the bounds, so all of it shows.
  painter.drawPath(roundedShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

}  // namespace wf
