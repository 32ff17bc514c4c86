#pragma once
// The symbols the notebook window shows, drawn by us as outlines in one
// colour, scaled into a square: "star", "star.fill", "doc.on.doc" (copy)
// and "trash". An unknown name draws nothing.
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <string_view>

namespace wf {

void drawSymbol(QPainter& painter, std::string_view name, const QRectF& square, const QColor& colour);

// The symbol as an icon of `size` pixels (for buttons that take icons).
QIcon symbolIcon(std::string_view name, int size, const QColor& colour);

}  // namespace wf
