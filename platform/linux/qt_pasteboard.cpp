#include "platform/linux/qt_pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/linux/x11_rules/x11_clipboard_targets.h"
#include "platform/linux/x11_paste_read_filter.h"

namespace wf {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string toBytes(const QByteArray& bytes) { return std::string(bytes.constData(), std::size_t(bytes.size())); }

// Other programs offer RTF under either name.
constexpr const char* rtfAlias = "application/rtf";

void setRepresentation(QMimeData& mime, std::string_view type, const std::string& data) {
  if (type == PasteboardType::string) {
    mime.setText(QString::fromUtf8(data.data(), qsizetype(data.size())));
    return;
  }
  mime.setData(toQString(type), QByteArray(data.data(), qsizetype(data.size())));
}

}  // namespace

QtPasteboard::QtPasteboard(QObject* parent) : QObject(parent), clipboard_(QGuiApplication::clipboard()) {
  connect(clipboard_, &QClipboard::dataChanged, this, [this] { ++changeCount_; });
  if (X11PasteReadFilter::isAvailable())
    readFilter_ = std::make_unique<X11PasteReadFilter>([this] { return !pasteReads_.empty(); },
                                                       [this] { pasteReads_.emit(); });
}

QtPasteboard::~QtPasteboard() = default;

std::optional<std::string> QtPasteboard::primaryText() {
  if (!clipboard_->supportsSelection()) return std::nullopt;
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Selection);
  if (!mime || !mime->hasText()) return std::nullopt;
  return toBytes(mime->text().toUtf8());
}

void QtPasteboard::setPrimaryText(std::string_view text) {
  if (clipboard_->supportsSelection()) clipboard_->setText(toQString(text), QClipboard::Selection);
}

std::vector<PasteboardItem> QtPasteboard::items() const {
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime) return {};
  PasteboardItem item;
  for (const QString& format : mime->formats()) {
    if (X11ClipboardTargets::isMetaTarget(format.toStdString())) continue;
    if (format == QLatin1StringView(PasteboardType::string.data(), qsizetype(PasteboardType::string.size())))
      item.representations.push_back({std::string(PasteboardType::string), toBytes(mime->text().toUtf8())});
    else
      item.representations.push_back({format.toStdString(), toBytes(mime->data(format))});
  }
  if (item.representations.empty()) return {};
  return {std::move(item)};
}

std::optional<std::string> QtPasteboard::data(std::string_view type) const {
  if (type == PasteboardType::string) return string();
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime) return std::nullopt;
  QString format = toQString(type);
  if (mime->hasFormat(format)) return toBytes(mime->data(format));
  if (type == PasteboardType::rtf && mime->hasFormat(QLatin1String(rtfAlias))) return toBytes(mime->data(QLatin1String(rtfAlias)));
  return std::nullopt;
}

std::optional<std::string> QtPasteboard::string() const {
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime || !mime->hasText()) return std::nullopt;
  return toBytes(mime->text().toUtf8());
}

void QtPasteboard::clearContents() { clipboard_->clear(QClipboard::Clipboard); }

QMimeData* QtPasteboard::copyOfContents() const {
  auto* copy = new QMimeData;
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime) return copy;
  for (const QString& format : mime->formats())
    if (!X11ClipboardTargets::isMetaTarget(format.toStdString())) copy->setData(format, mime->data(format));
  return copy;
}

void QtPasteboard::setData(std::string_view type, std::string data) {
  QMimeData* mime = copyOfContents();
  setRepresentation(*mime, type, data);
  clipboard_->setMimeData(mime, QClipboard::Clipboard);  // takes ownership
}

void QtPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
  QMimeData* mime = copyOfContents();
  for (const auto& item : items)
    for (const auto& r : item.representations) {
      if (!r.data || mime->hasFormat(toQString(r.type))) continue;
      setRepresentation(*mime, r.type, *r.data);
    }
  clipboard_->setMimeData(mime, QClipboard::Clipboard);
}

}  // namespace wf
