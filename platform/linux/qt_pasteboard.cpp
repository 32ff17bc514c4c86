#include "platform/linux/qt_pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/base/diagnostics.h"
#include "platform/linux/qt_x11_selection.h"
#include "platform/linux/x11_rules/x11_clipboard_targets.h"
#include "platform/linux/x11_paste_read_filter.h"
#include "platform/linux/x11_selection_mime_data.h"
#include "platform/linux/x11_selection_reader.h"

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

// The reads of every holder's contents, as Qt presents them. `stop`: the
// reads ended with this format's, which is then left out with the rest.
template <class Stop>
PasteboardItem itemOf(const QMimeData& mime, const Stop& stop) {
  PasteboardItem item;
  for (const QString& format : mime.formats()) {
    if (X11ClipboardTargets::isMetaTarget(format.toStdString())) continue;
    const bool text =
        format == QLatin1StringView(PasteboardType::string.data(), qsizetype(PasteboardType::string.size()));
    auto bytes = readBytes(text ? mime.text().toUtf8() : mime.data(format));
    if (stop()) break;
    item.representations.push_back({text ? std::string(PasteboardType::string) : format.toStdString(), std::move(bytes)});
  }
  return item;
}

std::optional<std::string> dataOf(const QMimeData& mime, std::string_view type) {
  QString format = toQString(type);
  if (mime.hasFormat(format)) return toBytes(mime.data(format));
  if (type == PasteboardType::rtf && mime.hasFormat(QLatin1String(rtfAlias))) return toBytes(mime.data(QLatin1String(rtfAlias)));
  return std::nullopt;
}

std::optional<std::string> stringOf(const QMimeData& mime) {
  if (!mime.hasText()) return std::nullopt;
  return toBytes(mime.text().toUtf8());
}

}  // namespace

QtPasteboard::QtPasteboard(ServerTime serverTime, Selection selection, ServerChanges serverChanges,
                           X11SelectionReader* reader, QObject* parent)
    : QObject(parent),
      serverTime_(std::move(serverTime)),
      selection_(selection),
      serverChanges_(std::move(serverChanges)),
      reader_(reader),
      clipboard_(QGuiApplication::clipboard()) {
  if (!serverChanges_) {
    if (selection_ == Selection::primary)
      connect(clipboard_, &QClipboard::selectionChanged, this, [this] { ++changeCount_; });
    else
      connect(clipboard_, &QClipboard::dataChanged, this, [this] { ++changeCount_; });
  }
  if (X11PasteReadFilter::isAvailable())
    readFilter_ = std::make_unique<X11PasteReadFilter>(
        selection_ == Selection::primary ? X11PasteReadFilter::Reads::primary
                                         : X11PasteReadFilter::Reads::clipboardAndPrimary,
        [this] { return !pasteReads_.empty(); }, [this] { pasteReads_.emit(); });
}

QtPasteboard::~QtPasteboard() = default;

void QtPasteboard::catchUp() const {
  if (!serverTime_ || QtX11Selection::advanceTime(serverTime_()) || timeUnsettable_) return;
  timeUnsettable_ = true;
  logLine("Qt's clipboard time cannot be set: a copy made just before a paste may be lost");
}

bool QtPasteboard::exists() const { return selection_ == Selection::clipboard || clipboard_->supportsSelection(); }

QClipboard::Mode QtPasteboard::mode() const {
  return selection_ == Selection::primary ? QClipboard::Selection : QClipboard::Clipboard;
}

const QMimeData* QtPasteboard::contents() const { return exists() ? clipboard_->mimeData(mode()) : nullptr; }

void QtPasteboard::claim(QMimeData* mime) {
  if (!exists()) {
    delete mime;
    return;
  }
  clipboard_->setMimeData(mime, mode());  // takes ownership
  const bool primary = selection_ == Selection::primary;
  if (!QtX11Selection::ownsSelection(primary))
    logLine(primary ? "The primary selection could not be written: another application holds it"
                    : "The clipboard could not be written: another application holds it");
}

Pasteboard::Holder QtPasteboard::holder() const {
  if (!reader_ || QtX11Selection::ownsSelection(selection_ == Selection::primary)) return Holder::ourselves;
  return Holder::anotherProgram;
}

std::unique_ptr<X11SelectionMimeData> QtPasteboard::othersContents(const PasteboardReads& reads) const {
  const char* name = selection_ == Selection::primary ? "PRIMARY" : "CLIPBOARD";
  return std::make_unique<X11SelectionMimeData>(*reader_, reader_->atom(name), reads);
}

PasteboardContents QtPasteboard::readItems(Holder holder, const PasteboardReads& reads) const {
  PasteboardContents result;
  PasteboardItem item;
  if (holder == Holder::ourselves) {
    catchUp();
    const QMimeData* mime = contents();
    if (!mime) return result;
    item = itemOf(*mime, [] { return false; });
  } else {
    const auto mime = othersContents(reads);
    // The first read that times out ends the snapshot.
    item = itemOf(*mime, [&] { return reads.timedOut(); });
    result.whole = mime->whole();
  }
  if (!item.representations.empty()) result.items.push_back(std::move(item));
  return result;
}

std::optional<std::string> QtPasteboard::readData(Holder holder, std::string_view type,
                                                  const PasteboardReads& reads) const {
  if (type == PasteboardType::string) return readString(holder, reads);
  if (holder == Holder::ourselves) {
    catchUp();
    const QMimeData* mime = contents();
    return mime ? dataOf(*mime, type) : std::nullopt;
  }
  const auto mime = othersContents(reads);
  auto bytes = dataOf(*mime, type);
  // Bytes that did not all come are none.
  return mime->whole() ? bytes : std::nullopt;
}

std::optional<std::string> QtPasteboard::readString(Holder holder, const PasteboardReads& reads) const {
  if (holder == Holder::ourselves) {
    catchUp();
    const QMimeData* mime = contents();
    return mime ? stringOf(*mime) : std::nullopt;
  }
  const auto mime = othersContents(reads);
  auto text = stringOf(*mime);
  return mime->whole() ? text : std::nullopt;
}

void QtPasteboard::clearContents() {
  if (!exists()) return;
  catchUp();
  clipboard_->clear(mode());
}

QMimeData* QtPasteboard::copyOfContents() const {
  auto* copy = new QMimeData;
  const QMimeData* mime = holder() == Holder::ourselves ? contents() : nullptr;
  if (!mime) return copy;
  for (const QString& format : mime->formats())
    if (!X11ClipboardTargets::isMetaTarget(format.toStdString())) copy->setData(format, mime->data(format));
  return copy;
}

void QtPasteboard::setData(std::string_view type, std::string data) {
  catchUp();
  QMimeData* mime = copyOfContents();
  setRepresentation(*mime, type, data);
  claim(mime);
}

void QtPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
  catchUp();
  QMimeData* mime = copyOfContents();
  for (const auto& item : items)
    for (const auto& r : item.representations) {
      if (!r.data || mime->hasFormat(toQString(r.type))) continue;
      setRepresentation(*mime, r.type, *r.data);
    }
  claim(mime);
}

}  // namespace wf
