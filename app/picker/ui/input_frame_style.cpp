#include "app/picker/ui/input_frame_style.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "app/caret/control_edge_colour.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {

namespace {

// Fusion's edges run along the outermost pixels of `rect`: a one-pixel line
// through the pixel centres, antialiased, rounded by `radius` at the corners.
void traceEdge(QPainter& painter, const QRect& rect, const QColor& colour, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(0.5, 0.5);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour));
  painter.drawRoundedRect(rect.adjusted(0, 0, -1, -1), radius, radius);
  painter.restore();
}

bool hasKeyboardFocus(const QStyleOption& option) {
  return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// The corner radius of Fusion's fields and buttons.
constexpr qreal fieldRadius = 2;

}  // namespace

InputFrameStyle::InputFrameStyle()
    : QProxyStyle(QApplication::style()->name()),
      redraws_(baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0) {}

void InputFrameStyle::applyTo(QWidget& window) {
  if (dynamic_cast<InputFrameStyle*>(window.style())) return;
  // Owned by the window, which deletes its children in the order they
  // arrived: a widget outliving the style falls back to the application's,
  // which it no longer draws with.
  auto* style = new InputFrameStyle;
  style->setParent(&window);
  style->adopt(window);
}

void InputFrameStyle::adopt(QWidget& widget) {
  // A widget given a style of its own elsewhere keeps it.
  if (!widget.testAttribute(Qt::WA_SetStyle)) widget.setStyle(this);
  widget.installEventFilter(this);
  for (QObject* child : widget.children())
    if (child->isWidgetType()) adopt(*static_cast<QWidget*>(child));
}

bool InputFrameStyle::eventFilter(QObject* watched, QEvent* event) {
  // A widget announces itself to its parent as soon as its QWidget part is
  // built (before its own class sets it up, let alone draws it) and again
  // whenever it moves under a new parent.
  if (event->type() == QEvent::ChildAdded)
    if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
      adopt(*static_cast<QWidget*>(child));
  return QProxyStyle::eventFilter(watched, event);
}

QColor InputFrameStyle::frameColour(const QPalette& palette) {
  // Kept at 3:1 against the window even where a radio button's thin ring
  // is blended into it.
  auto rgb = [&](QPalette::ColorRole role) { return RgbColour(palette.color(role).rgb() & 0xFFFFFFu); };
  const RgbColour edge = controlEdgeColour(rgb(QPalette::Window), rgb(QPalette::PlaceholderText));
  return qColour(edge);
}

int InputFrameStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
  if (hint == SH_ComboBox_Popup) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void InputFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  if (!redraws_) return;
  const QColor edge = frameColour(option->palette);
  switch (element) {
    case PE_IndicatorCheckBox:
      // The keyboard focus ring the style draws in place of the frame stays.
      if (!hasKeyboardFocus(*option)) traceEdge(*painter, option->rect, edge, 0);
      break;
    case PE_IndicatorRadioButton:
      if (!hasKeyboardFocus(*option)) {
        const QRect& box = option->rect;
        const QPointF centre = box.center() + QPoint(1, 1);
        const qreal radius = (box.width() + (box.width() + 1) % 2) / 2.0 - 1;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(edge));
        painter->drawEllipse(centre, radius, radius);
        painter->restore();
      }
      break;
    case PE_FrameLineEdit:
      // A field being typed in shows the focus colour there instead. An
      // editable combo box draws this frame into its cached pixmap, which is
      // left as the style drew it (see drawComplexControl).
      if (!(option->state & State_HasFocus) && !qobject_cast<const QComboBox*>(widget))
        traceEdge(*painter, option->rect, edge, fieldRadius);
      break;
    case PE_Frame:
      // Text areas and lists; other panels (a combo box's popup) keep theirs.
      if (qobject_cast<const QAbstractScrollArea*>(widget)) {
        painter->save();
        painter->setPen(QPen(edge));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
      }
      break;
    default:
      break;
  }
}

void InputFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  // Both controls are drawn from pixmaps the style caches under keys that
  // do not name the style, so their edges are drawn again over the pixmap
  // rather than into it.
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (!redraws_) return;
  const QColor edge = frameColour(option->palette);
  if (const auto* spinBox = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
      control == CC_SpinBox && spinBox && spinBox->frame) {
    if (!(option->state & State_HasFocus)) traceEdge(*painter, option->rect.adjusted(0, 1, 0, -1), edge, fieldRadius);
    if (spinBox->buttonSymbols != QAbstractSpinBox::NoButtons) {
      // The line between the number and its arrows.
      const QRect up = subControlRect(CC_SpinBox, option, SC_SpinBoxUp, widget);
      const QRect down = subControlRect(CC_SpinBox, option, SC_SpinBoxDown, widget);
      const qreal x = option->direction == Qt::RightToLeft ? up.right() : up.left();
      painter->save();
      painter->setPen(edge);
      painter->drawLine(QLineF(x, up.top() - 0.5, x, down.bottom() + 1.5));
      painter->restore();
    }
  } else if (const auto* comboBox = qstyleoption_cast<const QStyleOptionComboBox*>(option);
             control == CC_ComboBox && comboBox) {
    if (!comboBox->editable) {
      // Drawn as a button: its edge is the focus colour under keyboard focus.
      if (!hasKeyboardFocus(*option)) traceEdge(*painter, option->rect, edge, fieldRadius);
    } else if (comboBox->frame) {
      if (!(option->state & State_HasFocus)) traceEdge(*painter, option->rect, edge, fieldRadius);
      if (!hasKeyboardFocus(*option) && !(option->state & State_On)) {
        // The line between the text and the arrow.
        const QRect arrow = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        const int x = option->direction == Qt::RightToLeft ? arrow.right() - 1 : arrow.left();
        painter->save();
        painter->setPen(edge);
        painter->drawLine(QPoint(x, arrow.top() + 1), QPoint(x, arrow.bottom() - 1));
        painter->restore();
      }
    }
  }
}

}  // namespace wf
