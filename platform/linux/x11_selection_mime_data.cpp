/*
 * Presents a selection held by another program as QMimeData, fetching its contents only when they
 * are asked for. The constructor reads the owner's target list into atoms_ and targets_, which
 * stay parallel. A request then runs from retrieveData() to converted(), which picks a target, to
 * fetch(), which reads it or finds it in the cache, and to convertedBytes(), which makes text,
 * addresses or plain bytes of it. These const methods share mutable state: the cache, the byte
 * allowance and whole_.
 */
#include "platform/linux/x11_selection_mime_data.h"

#include <QImageReader>
#include <QUrl>
#include <QVariantList>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/linux/x11_rules/x11_selection_formats.h"
#include "platform/linux/x11_selection_reader.h"

namespace wf {
namespace {

QString toQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

const QString qtImage = QStringLiteral("application/x-qt-image");

// The images Qt can read, by MIME name, PNG first.
QStringList readableImageFormats() {
  QStringList formats;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    formats.append(QLatin1String("image/") + QString::fromLatin1(format.toLower()));
  // indexOf() gives -1 when PNG cannot be read and 0 when it already leads; neither needs a move.
  if (const auto png = formats.indexOf(QLatin1String("image/png")); png > 0) formats.move(png, 0);
  return formats;
}

// Qt's conversion of an owner's bytes for `format`, asked for under
// `choice`: text targets decoded by their encoding, HTML and address lists
// that come as UTF-16 (as browsers send them) decoded, a trailing NUL left
// off, and the bytes of a target of the format's own name as they are.
QVariant convertedBytes(const X11SelectionFormats::Choice& choice, QByteArray data, const QString& format,
                        bool asText) {
  const QString offered = toQString(X11SelectionFormats::formatOfTarget(choice.target));
  // Asked for text/plain, this matches a target offered as text/plain;charset=utf-8.
  if (choice.utf8 && offered == format + QLatin1String(";charset=utf-8"))
    return asText ? QVariant(QString::fromUtf8(data)) : QVariant(data);
  if (format == QLatin1String("text/plain")) {
    if (data.endsWith('\0')) data.chop(1);
    if (choice.target == "UTF8_STRING") return QString::fromUtf8(data);
    if (choice.target == "STRING" || choice.target == "TEXT") return QString::fromLatin1(data);
  }
  const bool uriList = format == QLatin1String("text/uri-list");
  if ((format == QLatin1String("text/html") || uriList) && data.size() > 1) {
    const auto first = std::uint8_t(data.at(0));
    const auto second = std::uint8_t(data.at(1));
    // A byte order mark, or exactly one zero among the first two bytes, means UTF-16: "<" in
    // little-endian order is 3C 00. Bytes such as 3C 68 ("<h") are left to the 8-bit path below.
    // The size check above keeps at(1) in range.
    const bool utf16 = (first == 0xff && second == 0xfe) || (first == 0xfe && second == 0xff) ||
                       (first != 0 && second == 0) || (first == 0 && second != 0);
    if (utf16) {
      // An odd last byte is dropped, so 7 bytes give 3 units. The copy also gives the units the
      // alignment that a byte array does not promise.
      std::u16string units(std::size_t(data.size() / 2), u'\0');
      std::memcpy(units.data(), data.constData(), units.size() * 2);
      const QString text = QString::fromUtf16(units.data(), qsizetype(units.size()));
      if (!text.isNull()) {
        if (!uriList) return text;
        QVariantList addresses;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
          // trimmed() takes off the carriage return of a CRLF ending. A blank line makes an
          // invalid address and adds nothing.
          const QUrl address(line.trimmed());
          if (address.isValid()) addresses.append(address);
        }
        // Mozilla's form is one address and its title.
        if (!addresses.isEmpty() && choice.target == "text/x-moz-url") return addresses.constFirst();
        return addresses;
      }
    }
    if (data.endsWith('\0')) data.chop(1);
  }
  // Bytes pass unconverted only under the target's own name; otherwise the null value says there
  // is no conversion.
  if (offered == format) return data;
  return {};
}

}  // namespace

X11SelectionMimeData::X11SelectionMimeData(X11SelectionReader& reader, unsigned long selection, PasteboardReads reads)
    : reader_(reader), selection_(selection), reads_(std::move(reads)) {
  owned_ = reader_.hasOwner(selection_);
  if (!owned_) return;
  // Atoms come as 32-bit items, 4 bytes each in the reply, so 1024 targets make a limit of 4096
  // bytes.
  const auto reply = reader_.read(selection_, reader_.atom("TARGETS"), reads_, maximumTargets * 4);
  using Outcome = X11SelectionReader::Reply::Outcome;
  // A refusal is a complete answer and leaves whole_ as it is.
  if (reply.outcome == Outcome::timedOut || reply.outcome == Outcome::tooLarge) whole_ = false;
  if (reply.outcome != Outcome::answered) return;
  // Bytes left over after the last full atom are ignored: 10 bytes give two atoms. Zero is None,
  // which names no target.
  for (std::size_t at = 0; at + 4 <= reply.bytes.size(); at += 4) {
    std::uint32_t atom = 0;
    std::memcpy(&atom, reply.bytes.data() + at, 4);
    if (atom != 0) atoms_.push_back(atom);
  }
  // One name comes back per atom, empty if unknown, so an index into targets_ also fits atoms_.
  // fetch() depends on that.
  targets_ = reader_.atomNames(atoms_);
}

QStringList X11SelectionMimeData::formats() const {
  QStringList result;
  for (const auto& format : X11SelectionFormats::formats(targets_)) result.append(toQString(format));
  // Qt offers any image it can read under a name of its own too.
  if (!result.contains(qtImage))
    for (const QString& image : readableImageFormats())
      if (result.contains(image)) {
        result.append(qtImage);
        break;
      }
  return result;
}

bool X11SelectionMimeData::hasFormat(const QString& format) const { return formats().contains(format); }

// Failures are cached too, as null bytes, so a target that was refused or came late is not asked
// for again by this object. A target the owner never listed returns before any request.
QByteArray X11SelectionMimeData::fetch(const std::string& target) const {
  if (auto known = fetched_.find(target); known != fetched_.end()) return known->second;
  const auto at = std::find(targets_.begin(), targets_.end(), target);
  if (at == targets_.end()) return {};
  const auto reply = reader_.read(selection_, atoms_[std::size_t(at - targets_.begin())], reads_, bytesLeft_);
  using Outcome = X11SelectionReader::Reply::Outcome;
  if (reply.outcome == Outcome::timedOut || reply.outcome == Outcome::tooLarge) whole_ = false;
  QByteArray bytes;
  if (reply.outcome == Outcome::answered && !reply.bytes.empty()) {
    // Only bytes that are kept use up the allowance: after a 56 MiB answer out of 256 MiB, the
    // next read may bring 200 MiB.
    bytesLeft_ -= reply.bytes.size();
    bytes = QByteArray(reply.bytes.data(), qsizetype(reply.bytes.size()));
  }
  fetched_.emplace(target, bytes);
  return bytes;
}

QVariant X11SelectionMimeData::converted(const QString& format, QMetaType type) const {
  if (format.isEmpty() || !owned_) return QByteArray();
  const bool asText = type.id() == QMetaType::QString;
  const auto choice = X11SelectionFormats::targetFor(format.toStdString(), asText, targets_);
  if (!choice) return {};
  return convertedBytes(*choice, fetch(choice->target), format, asText);
}

QVariant X11SelectionMimeData::retrieveData(const QString& format, QMetaType type) const {
  QVariant data = converted(format, type);
  const auto empty = [](const QVariant& value) {
    return value.isNull() || (value.metaType().id() == QMetaType::QByteArray && value.toByteArray().isEmpty());
  };
  // The owner may offer this name itself, which was tried above. If that gave nothing, each
  // readable format is tried in turn, PNG first, until one has content.
  if (format == qtImage) {
    // Qt's name for an image: the bytes of the first it can read.
    if (empty(data))
      for (const QString& image : readableImageFormats())
        if (!empty(data = converted(image, type))) break;
  } else if (data.metaType() != type && data.metaType().id() == QMetaType::QByteArray) {
    // Bytes where text was wanted: QMimeData makes them into it, as Qt has
    // it do.
    auto* self = const_cast<X11SelectionMimeData*>(this);
    // The base class converts only what is stored in the object, so the bytes are put there for
    // this one call and cleared after it. Left in place, they would stay as a second copy.
    // fetched_ is separate and keeps its entries.
    self->setData(format, data.toByteArray());
    data = QMimeData::retrieveData(format, type);
    self->clear();
  }
  return data;
}

}  // namespace wf
