#include "app/caret/ui/system_symbol.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace wf {
namespace {

// How many pixels carry ink, and whether all of them are `colour`.
struct Ink {
  int pixels = 0;
  bool onlyColour = true;
};
Ink inkOf(const QPixmap& pixmap, const QColor& colour) {
  Ink ink;
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      ++ink.pixels;
      if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) != (colour.rgb() & 0xFFFFFF)) ink.onlyColour = false;
    }
  return ink;
}

TEST(SystemSymbol, EverySymbolHasABundledPictureDrawnInTheAskedColour) {
  const QColor colour(0x5B, 0x4B, 0xD6);
  for (const SystemSymbol& symbol : SystemSymbol::all()) {
    SCOPED_TRACE(std::string(symbol.name));
    const QPixmap pixmap = SystemSymbol::bundledPixmap(symbol.name, 14, colour, 2);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(28, 28));
    EXPECT_EQ(pixmap.devicePixelRatio(), 2);
    const Ink ink = inkOf(pixmap, colour);
    EXPECT_GT(ink.pixels, 20);
    EXPECT_TRUE(ink.onlyColour);
    EXPECT_TRUE(symbol.themeIcon.ends_with("-symbolic"));
  }
}

TEST(SystemSymbol, EverySymbolDrawsWithOrWithoutAnIconTheme) {
  for (const SystemSymbol& symbol : SystemSymbol::all()) {
    SCOPED_TRACE(std::string(symbol.name));
    EXPECT_GT(inkOf(SystemSymbol::pixmap(symbol.name, 9, Qt::black), Qt::black).pixels, 4);
  }
}

TEST(SystemSymbol, TheViewsSymbolsAreInTheTableAndUnknownNamesDrawNothing) {
  for (std::string_view name : {"star.fill", "calendar", "doc.text", "lock.shield", "chevron.right", "chevron.down",
                                "gearshape", "arrow.clockwise", "power", "book", "apple.terminal"})
    EXPECT_NE(SystemSymbol::find(name), nullptr) << name;
  EXPECT_EQ(SystemSymbol::find("sparkles"), nullptr);
  EXPECT_TRUE(SystemSymbol::pixmap("sparkles", 14, Qt::black).isNull());
}

TEST(SystemSymbol, TheLicenceTravelsWithThePictures) {
  SystemSymbol::registerResources();
  QFile licence(QStringLiteral(":/symbols/LICENSE"));
  ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
  EXPECT_TRUE(licence.readAll().contains("License: MIT"));
}

}  // namespace
}  // namespace wf
