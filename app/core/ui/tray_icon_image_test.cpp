// The tray icon's pictures: every face at scale 1 and 2, alone and with the
// minutes to the next meeting, checked against the layout they must follow
// and written into the gallery on a light and a dark panel.
#include "app/core/ui/tray_icon_image.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/core/ui/caret_face_images.h"
#include "app/menu/status_item_layout.h"
#include "app/menu/ui/status_item_image.h"

namespace wf {
namespace {

struct Panel {
  const char* name;
  QColor background;
  QColor text;
};
const Panel panels[] = {{"light", QColor(0xF2, 0xF2, 0xF2), QColor(0x1D, 0x1D, 0x1F)},
                        {"dark", QColor(0x2B, 0x2B, 0x2B), QColor(0xF2, 0xF2, 0xF2)}};

// The columns and rows (in pixels) that hold any ink.
struct Ink {
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  bool any() const { return right >= 0; }
};
Ink inkIn(const QImage& image, QRect area) {
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// Every inked pixel carries the tint's colour (within what premultiplied
// storage keeps of a faint pixel's colour).
bool onlyColour(const QImage& picture, const QColor& colour) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int alpha = qAlpha(pixel);
      if (alpha == 0) continue;
      const int tolerance = alpha == 255 ? 0 : 255 / alpha + 1;
      if (std::abs(qRed(pixel) - colour.red()) > tolerance || std::abs(qGreen(pixel) - colour.green()) > tolerance ||
          std::abs(qBlue(pixel) - colour.blue()) > tolerance)
        return false;
    }
  return true;
}

// The picture on its panel, as a person sees it in the tray.
void writeToGallery(const QImage& picture, const Panel& panel, const QString& name) {
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  QImage shown(picture.size() + QSize(8, 8) * picture.devicePixelRatio(), QImage::Format_ARGB32);
  shown.fill(panel.background);
  QPainter painter(&shown);
  const int margin = static_cast<int>(4 * picture.devicePixelRatio());
  QImage raw = picture;
  raw.setDevicePixelRatio(1);
  painter.drawImage(margin, margin, raw);
  painter.end();
  ASSERT_TRUE(shown.save(QStringLiteral(WF_GALLERY_DIR "/") + name + "-" + panel.name + ".png"));
}

QString shortName(std::string_view face) {
  return QString::fromUtf8(face.substr(5).data(), static_cast<int>(face.size() - 5)).toLower();
}

TEST(TrayIconImage, EveryFaceAtScaleOneAndTwo) {
  const QFont font = QApplication::font("QMenuBar");
  for (std::string_view face : CaretFaceImages::names()) {
    for (qreal scale : {1.0, 2.0}) {
      for (const Panel& panel : panels) {
        SCOPED_TRACE(std::string(face) + " at " + std::to_string(scale) + " on " + panel.name);
        QImage picture = makeTrayIconImage(std::string(face), std::nullopt, font, panel.text, scale);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(18, 18) * scale);
        EXPECT_EQ(picture.devicePixelRatio(), scale);
        Ink ink = inkIn(picture, picture.rect());
        ASSERT_TRUE(ink.any());
        // Drawn inside the picture with room to breathe, in the tray's colour.
        EXPECT_GE(ink.left, 1 * scale);
        EXPECT_LE(ink.right, 17 * scale);
        EXPECT_TRUE(onlyColour(picture, panel.text));
        writeToGallery(picture, panel,
                       QStringLiteral("core-tray-") + shortName(face) + "-" + QString::number(scale) + "x");
      }
    }
  }
}

TEST(TrayIconImage, TheFacesDifferFromEachOther) {
  std::vector<QImage> faces;
  for (std::string_view face : CaretFaceImages::names()) faces.push_back(CaretFaceImages::face(face, 2));
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j) EXPECT_NE(faces[i], faces[j]) << i << " and " << j;
}

TEST(TrayIconImage, TheMinutesToTheNextMeetingFollowTheFace) {
  const QFont font = QApplication::font("QMenuBar");
  const QFontMetricsF metrics(font);
  for (const char* text : {"12m", "now"}) {
    for (qreal scale : {1.0, 2.0}) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(scale));
      const auto layout = StatusItemLayout::make(18, 18, metrics.horizontalAdvance(text), metrics.height());
      QImage picture = makeTrayIconImage("CaretMeetingSoon", text, font, Qt::black, scale);
      EXPECT_EQ(picture.devicePixelRatio(), scale);
      EXPECT_EQ(picture.width(), static_cast<int>(std::ceil(layout.width * scale)));
      EXPECT_EQ(picture.height(), static_cast<int>(std::ceil(layout.height * scale)));

      // The face stays in its 18 points; the text starts 4 points after it.
      Ink face = inkIn(picture, QRect(0, 0, static_cast<int>(18 * scale), picture.height()));
      Ink words = inkIn(picture, QRect(static_cast<int>(18 * scale), 0,
                                       picture.width() - static_cast<int>(18 * scale), picture.height()));
      ASSERT_TRUE(face.any());
      ASSERT_TRUE(words.any());
      EXPECT_GE(words.left, layout.textX * scale - 1);
      EXPECT_GE(words.top, std::floor(layout.textY * scale));
      EXPECT_LE(words.bottom, std::ceil((layout.textY + metrics.height()) * scale));
      for (const Panel& panel : panels)
        writeToGallery(makeTrayIconImage("CaretMeetingSoon", text, font, panel.text, scale), panel,
                       QStringLiteral("core-tray-meetingsoon-") + text + "-" + QString::number(scale) + "x");
    }
  }
}

// In a square tray slot (XEmbed trays) the face and the minutes side by
// side would shrink to a third of the slot's height: the square picture
// puts the face above and the minutes below, as large as they fit, at the
// usual slot sizes.
TEST(TrayIconImage, InASquareSlotTheMinutesAreDrawnLargeUnderTheFace) {
  const QFont font = QApplication::font("QMenuBar");
  for (double side : {16.0, 22.0, 24.0, 32.0})
    for (const char* text : {"12m", "5m", "now"})
      for (qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(std::string(text) + " in " + std::to_string(int(side)) + " at " + std::to_string(scale));
        const QImage picture = makeTrayIconImage("CaretMeetingSoon", text, font, Qt::black, scale, side);
        EXPECT_EQ(picture.size(), QSize(int(side * scale), int(side * scale)));
        EXPECT_EQ(picture.devicePixelRatio(), scale);
        // The text's ink below the face: digits at least a third of the
        // side high ("12m" drawn side by side with the face gave them a
        // quarter of the height of a picture shrunk to a third), lower
        // case at least a sixth, as wide as the square lets it be.
        const int faceBottom = int(std::round(side * 0.45 * scale));
        const Ink words = inkIn(picture, QRect(0, faceBottom, picture.width(), picture.height() - faceBottom));
        ASSERT_TRUE(words.any());
        EXPECT_GE(words.bottom - words.top + 1, (text[0] == 'n' ? 1.0 / 6 : 1.0 / 3) * side * scale);
        EXPECT_TRUE(inkIn(picture, QRect(0, 0, picture.width(), faceBottom)).any());
        if (scale == 1.0)
          for (const Panel& panel : panels) {
            // The pixels as the tray shows them, each four times as large.
            const QImage shown = makeTrayIconImage("CaretMeetingSoon", text, font, panel.text, 1, side);
            QImage enlarged = shown.scaled(shown.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            enlarged.setDevicePixelRatio(4);
            writeToGallery(enlarged, panel,
                           QStringLiteral("core-tray-square-%1px-%2").arg(int(side)).arg(QString::fromUtf8(text)));
          }
      }
}

TEST(TrayIconImage, WithoutATextTheFaceComesBackItself) {
  QImage face = CaretFaceImages::face("CaretIdle", 1);
  EXPECT_EQ(makeStatusItemImage(face, QString(), QApplication::font()).cacheKey(), face.cacheKey());
}

TEST(TrayIconImage, AnUnknownFaceFallsBackToTheRestingOne) {
  const QFont font = QApplication::font();
  EXPECT_EQ(makeTrayIconImage("CaretUnknown", std::nullopt, font, Qt::black, 1),
            makeTrayIconImage("CaretIdle", std::nullopt, font, Qt::black, 1));
  EXPECT_TRUE(CaretFaceImages::face("CaretUnknown", 1).isNull());
}

}  // namespace
}  // namespace wf
