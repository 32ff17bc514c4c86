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

}  // namespace wf
