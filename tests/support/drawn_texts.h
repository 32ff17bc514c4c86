#pragma once
// Which texts a view draws, where, in which font and inside which clip: a
// paint device whose engine keeps every run of text a QPainter hands it
// and draws nothing. For tests of what a view shows of its texts (and how
// many runs it draws), where a picture would only show pixels.
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QFont>
#include <QScreen>
#include <QTextItem>
#include <optional>
#include <vector>

namespace wf::test {

struct DrawnText {
  QString text;
  // The run from the start of its base line over its advance, in the
  // device's coordinates; its height is nothing.
  QRectF extent;
  // What the painter clipped it to, in the device's coordinates; none
  // when it did not clip.
  std::optional<QRectF> clip;
  // The font the painter drew it in (the run's glyphs may come from a
  // fallback font).
  QFont font;

  // The run lies inside its clip, give or take a part of a pixel.
  bool isWhole() const {
    return !clip || (extent.left() >= clip->left() - 0.5 && extent.right() <= clip->right() + 0.5);
  }
};

class DrawnTexts final : public QPaintDevice {
 public:
  explicit DrawnTexts(QSize size) : size_(size) {}
  ~DrawnTexts() override = default;

  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<DrawnText>& texts() const { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return 0;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmPhysicalDpiX: return screen ? int(screen->logicalDotsPerInchX()) : 96;
      case PdmDpiY:
      case PdmPhysicalDpiY: return screen ? int(screen->logicalDotsPerInchY()) : 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  class Engine final : public QPaintEngine {
   public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& start, const QTextItem& item) override {
      const QPainter& p = *painter();
      const QTransform toDevice = p.deviceTransform();
      std::optional<QRectF> clip;
      if (p.hasClipping()) clip = toDevice.mapRect(p.clipBoundingRect());
      texts.push_back({item.text(), toDevice.mapRect(QRectF(start, QSizeF(item.width(), 0))), clip, item.font()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;
  };

  QSize size_;
  mutable Engine engine_;
};

}  // namespace wf::test
