#pragma once
// The tray icon's picture for Caret's current face and status text: with a
// text and a face of that name, the face and the text side by side;
// otherwise the face alone. Either way tinted with the tray's text colour.
#include <QColor>
#include <QFont>
#include <QImage>
#include <optional>
#include <string>

namespace wf {

QImage makeTrayIconImage(const std::string& imageName, const std::optional<std::string>& statusText,
                         const QFont& font, const QColor& colour, qreal scale);

}  // namespace wf
