#include "platform/linux/qt_pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/base/diagnostics.h"
#include "platform/linux/qt_x11_selection.h"
#include "platform/linux/x11_rules/x11_clipboard_targets.h"
#include "platform/linux/x11_paste_read_filter.h"

namespace wf {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string toBytes(const QByteArray& bytes) { return std::string(bytes.constData(), std::size_t(bytes.size())); }

// An owner that does not answer a read gives no bytes; no format of a real
// copy holds none.
std::optional<std::string> readBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  return toBytes(bytes);
}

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

QtPasteboard::QtPasteboard(ServerTime serverTime, QObject* parent)
    : QObject(parent), serverTime_(std::move(serverTime)), clipboard_(QGuiApplication::clipboard()) {
  connect(clipboard_, &QClipboard::dataChanged, this, [this] { ++changeCount_; });
  if (X11PasteReadFilter::isAvailable())
    readFilter_ = std::make_unique<X11PasteReadFilter>([this] { return !pasteReads_.empty(); },
                                                       [this] { pasteReads_.emit(); });
}

QtPasteboard::~QtPasteboard() = default;

void QtPasteboard::catchUp() const {
  if (!serverTime_ || QtX11Selection::advanceTime(serverTime_()) || timeUnsettable_) return;
  timeUnsettable_ = true;
  logLine("Qt's clipboard time cannot be set: a copy made just before a paste may be lost");
}

void QtPasteboard::claim(QMimeData* mime, bool primary) {
  clipboard_->setMimeData(mime, primary ? QClipboard::Selection : QClipboard::Clipboard);  // takes ownership
  if (!QtX11Selection::ownsSelection(primary))
    logLine(primary ? "The primary selection could not be written: another application holds it"
                    : "The clipboard could not be written: another application holds it");
}

std::optional<std::string> QtPasteboard::primaryText() {
  if (!clipboard_->supportsSelection()) return std::nullopt;
  catchUp();
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Selection);
  if (!mime || !mime->hasText()) return std::nullopt;
  return toBytes(mime->text().toUtf8());
}

void QtPasteboard::setPrimaryText(std::string_view text) {
  if (!clipboard_->supportsSelection()) return;
  catchUp();
  auto* mime = new QMimeData;
  mime->setText(toQString(text));
  claim(mime, true);
}

std::vector<PasteboardItem> QtPasteboard::items() const {
  catchUp();
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime) return {};
  PasteboardItem item;
  for (const QString& format : mime->formats()) {
    if (X11ClipboardTargets::isMetaTarget(format.toStdString())) continue;
    if (format == QLatin1StringView(PasteboardType::string.data(), qsizetype(PasteboardType::string.size())))
      item.representations.push_back({std::string(PasteboardType::string), readBytes(mime->text().toUtf8())});
    else
      item.representations.push_back({format.toStdString(), readBytes(mime->data(format))});
  }
  if (item.representations.empty()) return {};
  return {std::move(item)};
}

std::optional<std::string> QtPasteboard::data(std::string_view type) const {
  if (type == PasteboardType::string) return string();
  catchUp();
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime) return std::nullopt;
  QString format = toQString(type);
  if (mime->hasFormat(format)) return toBytes(mime->data(format));
  if (type == PasteboardType::rtf && mime->hasFormat(QLatin1String(rtfAlias))) return toBytes(mime->data(QLatin1String(rtfAlias)));
  return std::nullopt;
}

std::optional<std::string> QtPasteboard::string() const {
  catchUp();
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime || !mime->hasText()) return std::nullopt;
  return toBytes(mime->text().toUtf8());
}

void QtPasteboard::clearContents() {
  catchUp();
  clipboard_->clear(QClipboard::Clipboard);
}

QMimeData* QtPasteboard::copyOfContents() const {
  auto* copy = new QMimeData;
  const QMimeData* mime = clipboard_->mimeData(QClipboard::Clipboard);
  if (!mime) return copy;
  for (const QString& format : mime->formats())
    if (!X11ClipboardTargets::isMetaTarget(format.toStdString())) copy->setData(format, mime->data(format));
  return copy;
}

void QtPasteboard::setData(std::string_view type, std::string data) {
  catchUp();
  QMimeData* mime = copyOfContents();
  setRepresentation(*mime, type, data);
  claim(mime, false);
}

void QtPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
  catchUp();
  QMimeData* mime = copyOfContents();
  for (const auto& item : items)
    for (const auto& r : item.representations) {
      if (!r.data || mime->hasFormat(toQString(r.type))) continue;
      setRepresentation(*mime, r.type, *r.data);
    }
  claim(mime, false);
}

}  // namespace wf
