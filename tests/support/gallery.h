#pragma once
// For the tests that render the gallery (CTest label "gallery"): pictures
// of windows and popups for people to look at, written as
// <WF_GALLERY_DIR>/<name>.png. The test target defines WF_GALLERY_DIR.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#ifndef WF_GALLERY_DIR
#error "gallery.h needs WF_GALLERY_DIR"
#endif

namespace wf::test {

inline void writeToGallery(const QImage& picture, const QString& name) {
  ASSERT_FALSE(picture.isNull()) << name.toStdString();
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  ASSERT_TRUE(picture.save(QStringLiteral(WF_GALLERY_DIR "/") + name + QStringLiteral(".png"))) << name.toStdString();
}

// A floating panel's picture on a plain backdrop of the desktop, so its
// rounded corners and edge show.
inline QImage onBackdrop(const QImage& panel, const QColor& backdrop, int margin = 16) {
  QImage shown(panel.size() / panel.devicePixelRatio() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
  shown.fill(backdrop);
  QPainter painter(&shown);
  painter.drawImage(QPoint(margin, margin), panel);
  painter.end();
  return shown;
}

}  // namespace wf::test
