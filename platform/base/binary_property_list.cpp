#include "platform/base/binary_property_list.h"

#include <algorithm>
#include <cstring>

#include "platform/base/text.h"

namespace wf {

namespace {

constexpr std::string_view bplistMagic = "bplist00";
constexpr int bplistReferenceSize = 4;

// Object markers: the high nibble names the type.
constexpr unsigned char bplistFalse = 0x08;
constexpr unsigned char bplistTrue = 0x09;
constexpr unsigned char bplistIntegerType = 0x1;
constexpr unsigned char bplistRealMarker = 0x23;  // 2^3 = eight bytes
constexpr unsigned char bplistDateMarker = 0x33;
constexpr unsigned char bplistDataType = 0x4;
constexpr unsigned char bplistAsciiType = 0x5;
constexpr unsigned char bplistUtf16Type = 0x6;
constexpr unsigned char bplistArrayType = 0xA;
constexpr unsigned char bplistDictionaryType = 0xD;

void appendBigEndianBytes(std::string& out, std::uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void storeBigEndianBytes(char* at, std::uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) *at++ = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fewest of 1, 2, 4 and 8 bytes that hold `value`.
int bplistByteWidth(std::uint64_t value) {
  if (value <= 0xFF) return 1;
  if (value <= 0xFFFF) return 2;
  if (value <= 0xFFFFFFFF) return 4;
  return 8;
}

void appendBplistUnsigned(std::string& out, std::uint64_t value) {
  const int width = bplistByteWidth(value);
  const int exponent = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
  out.push_back(static_cast<char>(bplistIntegerType << 4 | exponent));
  appendBigEndianBytes(out, value, width);
}

// A type with its count in the low nibble, or after it as an integer.
void appendBplistMarker(std::string& out, unsigned char type, std::uint64_t count) {
  if (count < 15) {
    out.push_back(static_cast<char>(type << 4 | count));
    return;
  }
  out.push_back(static_cast<char>(type << 4 | 0xF));
  appendBplistUnsigned(out, count);
}

void appendBplistDouble(std::string& out, unsigned char marker, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  out.push_back(static_cast<char>(marker));
  appendBigEndianBytes(out, bits, 8);
}

bool isAsciiText(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Appends objects after post-order: a container's elements come before the
// container, so its references are known when it is written. Offsets and
// references count from the start of `bytes`.
class BplistObjectWriter {
 public:
  BplistObjectWriter(std::string& bytes, std::vector<std::uint64_t>& offsets,
                     std::vector<BinaryPropertyList::Reference>& references)
      : bytes_(bytes), offsets_(offsets), references_(references) {}

  std::uint64_t write(const PropertyValue& value) {
    switch (value.type()) {
      case PropertyValue::Type::string:
        return writeString(*value.asString());
      case PropertyValue::Type::integer: {
        const std::uint64_t index = begin();
        const std::int64_t number = *value.asInteger();
        if (number >= 0) {
          appendBplistUnsigned(bytes_, static_cast<std::uint64_t>(number));
        } else {
          bytes_.push_back(static_cast<char>(bplistIntegerType << 4 | 3));
          appendBigEndianBytes(bytes_, static_cast<std::uint64_t>(number), 8);
        }
        return index;
      }
      case PropertyValue::Type::real: {
        const std::uint64_t index = begin();
        appendBplistDouble(bytes_, bplistRealMarker, *value.asReal());
        return index;
      }
      case PropertyValue::Type::boolean: {
        const std::uint64_t index = begin();
        bytes_.push_back(static_cast<char>(*value.asBoolean() ? bplistTrue : bplistFalse));
        return index;
      }
      case PropertyValue::Type::date: {
        const std::uint64_t index = begin();
        appendBplistDouble(bytes_, bplistDateMarker, value.asDate()->secondsSinceReferenceDate);
        return index;
      }
      case PropertyValue::Type::data: {
        const std::uint64_t index = begin();
        const std::string& data = *value.asData();
        appendBplistMarker(bytes_, bplistDataType, data.size());
        bytes_ += data;
        return index;
      }
      case PropertyValue::Type::array: {
        std::vector<std::uint64_t> items;
        items.reserve(value.asArray()->size());
        for (const auto& item : *value.asArray()) items.push_back(write(item));
        const std::uint64_t index = begin();
        appendBplistMarker(bytes_, bplistArrayType, items.size());
        for (std::uint64_t item : items) appendReference(item);
        return index;
      }
      case PropertyValue::Type::dictionary: {
        std::vector<std::uint64_t> keys, values;
        keys.reserve(value.asDictionary()->size());
        values.reserve(value.asDictionary()->size());
        for (const auto& [key, item] : *value.asDictionary()) {
          keys.push_back(writeString(key));
          values.push_back(write(item));
        }
        const std::uint64_t index = begin();
        appendBplistMarker(bytes_, bplistDictionaryType, keys.size());
        for (std::uint64_t key : keys) appendReference(key);
        for (std::uint64_t item : values) appendReference(item);
        return index;
      }
    }
    return writeString("");
  }

  std::uint64_t writeString(std::string_view text) {
    const std::uint64_t index = begin();
    if (isAsciiText(text)) {
      appendBplistMarker(bytes_, bplistAsciiType, text.size());
      bytes_ += text;
      return index;
    }
    const std::u16string units = toUtf16(text);
    appendBplistMarker(bytes_, bplistUtf16Type, units.size());
    for (char16_t unit : units) appendBigEndianBytes(bytes_, unit, 2);
    return index;
  }

 private:
  std::uint64_t begin() {
    offsets_.push_back(bytes_.size());
    return offsets_.size() - 1;
  }

  void appendReference(std::uint64_t object) {
    references_.push_back({.at = bytes_.size(), .object = object});
    appendBigEndianBytes(bytes_, object, bplistReferenceSize);
  }

  std::string& bytes_;
  std::vector<std::uint64_t>& offsets_;
  std::vector<BinaryPropertyList::Reference>& references_;
};

// The offset table and the trailer, appended to `out`, which ends at
// `tableOffset` in the file.
void appendBplistTrailer(std::string& out, std::uint64_t tableOffset, const std::vector<std::uint64_t>& offsets,
                         std::uint64_t topObject) {
  std::uint64_t largest = 0;
  for (std::uint64_t offset : offsets) largest = std::max(largest, offset);
  const int offsetSize = bplistByteWidth(largest);
  out.reserve(out.size() + offsets.size() * offsetSize + 32);
  for (std::uint64_t offset : offsets) appendBigEndianBytes(out, offset, offsetSize);
  out.append(6, '\0');  // unused, and the sort version
  out.push_back(static_cast<char>(offsetSize));
  out.push_back(static_cast<char>(bplistReferenceSize));
  appendBigEndianBytes(out, offsets.size(), 8);
  appendBigEndianBytes(out, topObject, 8);
  appendBigEndianBytes(out, tableOffset, 8);
}

}  // namespace

BinaryPropertyList::Entry::Entry(std::string_view key, std::shared_ptr<const PropertyValue> value)
    : value_(std::move(value)) {
  BplistObjectWriter writer(bytes_, offsets_, references_);
  writer.writeString(key);
  // The value's own bytes stay where they are; its object's header ends the
  // entry's bytes, so they follow it in the file.
  const std::string* borrowed = value_->asData();
  unsigned char type = bplistDataType;
  if (!borrowed && value_->asString() && isAsciiText(*value_->asString())) {
    borrowed = value_->asString();
    type = bplistAsciiType;
  }
  if (!borrowed) {
    writer.write(*value_);
    return;
  }
  offsets_.push_back(bytes_.size());
  appendBplistMarker(bytes_, type, borrowed->size());
  payload_ = *borrowed;
}

BinaryPropertyList::DictionaryFile::DictionaryFile(std::span<const Entry* const> entries) {
  std::size_t objectCount = 1;
  std::size_t movedCount = 0;
  for (const Entry* entry : entries) {
    objectCount += entry->offsets_.size();
    if (!entry->references_.empty()) ++movedCount;
  }
  // Views into these are taken below, so they must not move.
  moved_.reserve(movedCount);
  std::vector<std::string_view> entryBytes;
  entryBytes.reserve(entries.size());
  std::vector<std::uint64_t> offsets;
  offsets.reserve(objectCount);
  std::vector<std::uint64_t> keys, values;
  keys.reserve(entries.size());
  values.reserve(entries.size());
  std::uint64_t position = bplistMagic.size();
  for (const Entry* entry : entries) {
    const std::uint64_t firstObject = offsets.size();
    if (entry->references_.empty()) {
      entryBytes.push_back(entry->bytes_);
    } else {
      // References inside the entry move with it.
      std::string& copy = moved_.emplace_back(entry->bytes_);
      for (const Reference& reference : entry->references_)
        storeBigEndianBytes(copy.data() + reference.at, reference.object + firstObject, bplistReferenceSize);
      entryBytes.push_back(copy);
    }
    for (std::uint64_t offset : entry->offsets_) offsets.push_back(position + offset);
    position += entry->size();
    keys.push_back(firstObject);
    values.push_back(firstObject + entry->offsets_.size() - 1);
  }
  const std::uint64_t top = offsets.size();
  offsets.push_back(position);
  appendBplistMarker(end_, bplistDictionaryType, entries.size());
  for (std::uint64_t key : keys) appendBigEndianBytes(end_, key, bplistReferenceSize);
  for (std::uint64_t value : values) appendBigEndianBytes(end_, value, bplistReferenceSize);
  appendBplistTrailer(end_, position + end_.size(), offsets, top);

  pieces_.reserve(2 * entries.size() + 2);
  pieces_.push_back(bplistMagic);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    pieces_.push_back(entryBytes[i]);
    if (!entries[i]->payload_.empty()) pieces_.push_back(entries[i]->payload_);
  }
  pieces_.push_back(end_);
}

std::string BinaryPropertyList::DictionaryFile::bytes() const {
  std::size_t size = 0;
  for (std::string_view piece : pieces_) size += piece.size();
  std::string joined;
  joined.reserve(size);
  for (std::string_view piece : pieces_) joined += piece;
  return joined;
}

std::string BinaryPropertyList::encode(const PropertyValue& value) {
  std::string out(bplistMagic);
  std::vector<std::uint64_t> offsets;
  std::vector<Reference> references;
  BplistObjectWriter writer(out, offsets, references);
  const std::uint64_t top = writer.write(value);
  appendBplistTrailer(out, out.size(), offsets, top);
  return out;
}

}  // namespace wf
