#pragma once
// The tray icon's picture: Caret's face followed by the status text, drawn
// as one image in the face's pixel density (see StatusItemLayout). The text
// is black like the face, so the caller tints the whole picture at once.
#include <QFont>
#include <QImage>
#include <QString>

namespace wf {

// `image` itself (the same image, not a copy) when there is no text.
QImage makeStatusItemImage(const QImage& image, const QString& text, const QFont& font);

// The picture for a square tray slot of `side` points (see TraySlot), in
// the face's pixel density: the face centred at the top, in its own size,
// and the text below it in the rest of the square, bold, as large as that
// room allows. Black like the face.
QImage makeSquareStatusItemImage(const QImage& face, const QString& text, const QFont& font, double side);

}  // namespace wf
