#include "app/caret/ui/screen_areas.h"

#include <QGuiApplication>
#include <QScreen>

namespace wf {

namespace {

ScreenRect fromQt(const QRect& rect) { return {double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height())}; }

}  // namespace

std::vector<ScreenArea> screenAreas() {
  std::vector<ScreenArea> areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) areas.push_back({fromQt(primary->geometry()), fromQt(primary->availableGeometry())});
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) areas.push_back({fromQt(screen->geometry()), fromQt(screen->availableGeometry())});
  return areas;
}

std::optional<ScreenRect> screenRect(const std::optional<QRect>& rect) {
  if (!rect || rect->isEmpty()) return std::nullopt;
  return fromQt(*rect);
}

}  // namespace wf
