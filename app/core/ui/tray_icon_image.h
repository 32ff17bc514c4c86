#pragma once
// The tray icon's picture for Caret's current face and status text: with a
// text and a face of that name, the face and the text side by side;
// otherwise the face alone. Either way tinted with the tray's text colour.
// For a square tray slot of `squareSide` points (see TraySlot), the square
// picture of that size instead: the face above, the minutes large below.
#include <QColor>
#include <QFont>
#include <QImage>
#include <optional>
#include <string>

namespace wf {

QImage makeTrayIconImage(const std::string& imageName, const std::optional<std::string>& statusText,
                         const QFont& font, const QColor& colour, qreal scale,
                         std::optional<double> squareSide = std::nullopt);

}  // namespace wf
