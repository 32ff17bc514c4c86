#include "app/caret/ui/system_symbol.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <cmath>

// The pictures are compiled into a static library, whose resources are
// registered only when asked for by name.
static void registerSymbolResources() { Q_INIT_RESOURCE(symbols); }

namespace wf {

namespace {

constexpr std::array<SystemSymbol, 26> symbols = {{
    {"star.fill", "starred-symbolic", "star-fill"},
    {"calendar", "x-office-calendar-symbolic", "calendar"},
    {"doc.text", "text-x-generic-symbolic", "file-text"},
    {"lock.shield", "security-high-symbolic", "shield-lock"},
    {"chevron.right", "pan-end-symbolic", "chevron-right"},
    {"chevron.down", "pan-down-symbolic", "chevron-down"},
    {"gearshape", "emblem-system-symbolic", "gear"},
    {"arrow.clockwise", "view-refresh-symbolic", "arrow-clockwise"},
    {"power", "system-shutdown-symbolic", "power"},
    {"book", "accessories-dictionary-symbolic", "book"},
    {"apple.terminal", "utilities-terminal-symbolic", "terminal-fill"},
    {"gear", "emblem-system-symbolic", "gear"},
    {"keyboard", "input-keyboard-symbolic", "keyboard"},
    {"menubar.rectangle", "view-more-horizontal-symbolic", "menu-button-wide"},
    {"person.2", "system-users-symbolic", "people"},
    {"text.cursor", "insert-text-symbolic", "cursor-text"},
    {"link", "insert-link-symbolic", "link-45deg"},
    {"mic", "audio-input-microphone-symbolic", "mic"},
    {"exclamationmark.triangle.fill", "dialog-warning-symbolic", "exclamation-triangle-fill"},
    {"checkmark.circle.fill", "emblem-ok-symbolic", "check-circle-fill"},
    {"arrow.up.right", "external-link-symbolic", "arrow-up-right"},
    {"envelope", "mail-unread-symbolic", "envelope"},
    {"plus.circle", "list-add-symbolic", "plus-circle"},
    {"minus.circle.fill", "list-remove-symbolic", "dash-circle-fill"},
    {"line.3.horizontal", "open-menu-symbolic", "list"},
    {"capslock.fill", "capslock-enabled-symbolic", "capslock-fill"},
}};

QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

// Every pixel takes the colour, keeping its coverage.
void tint(QImage& image, const QColor& colour) {
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), colour);
}

QPixmap draw(const SystemSymbol& symbol, qreal points, const QColor& colour, qreal ratio, bool themeAllowed) {
  const int side = std::max(1, static_cast<int>(std::lround(points * ratio)));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QString themeName = text(symbol.themeIcon);
  if (themeAllowed && QIcon::hasThemeIcon(themeName)) {
    QPainter painter(&image);
    QIcon::fromTheme(themeName).paint(&painter, image.rect());
  } else {
    QSvgRenderer renderer(QStringLiteral(":/symbols/") + text(symbol.bundledFile) + QStringLiteral(".svg"));
    QPainter painter(&image);
    renderer.render(&painter, image.rect());
  }
  tint(image, colour);
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(image);
}

QPixmap cached(std::string_view name, qreal points, const QColor& colour, qreal ratio, bool themeAllowed) {
  const SystemSymbol* symbol = SystemSymbol::find(name);
  if (!symbol) return {};
  SystemSymbol::registerResources();
  static QHash<QString, QPixmap> pictures;
  const QString key = text(name) + QLatin1Char('|') + QString::number(points) + QLatin1Char('|') +
                      QString::number(colour.rgba()) + QLatin1Char('|') + QString::number(ratio) +
                      (themeAllowed ? QStringLiteral("|t") : QStringLiteral("|b"));
  auto found = pictures.constFind(key);
  if (found != pictures.constEnd()) return *found;
  QPixmap pixmap = draw(*symbol, points, colour, ratio, themeAllowed);
  pictures.insert(key, pixmap);
  return pixmap;
}

}  // namespace

std::span<const SystemSymbol> SystemSymbol::all() { return symbols; }

void SystemSymbol::registerResources() {
  static const bool registered = (registerSymbolResources(), true);
  (void)registered;
}

const SystemSymbol* SystemSymbol::find(std::string_view name) {
  for (const SystemSymbol& symbol : symbols)
    if (symbol.name == name) return &symbol;
  return nullptr;
}

QPixmap SystemSymbol::pixmap(std::string_view name, qreal points, const QColor& colour, qreal devicePixelRatio) {
  return cached(name, points, colour, devicePixelRatio, true);
}

QPixmap SystemSymbol::bundledPixmap(std::string_view name, qreal points, const QColor& colour,
                                    qreal devicePixelRatio) {
  return cached(name, points, colour, devicePixelRatio, false);
}

}  // namespace wf
