#include "platform/base/property_list.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "platform/base/binary_property_list.h"
#include "platform/base/error.h"
#include "platform/base/property_list_limits.h"
#include "platform/base/text.h"

namespace wf {

namespace {

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// libplist's array and dictionary iterators are freed with free().
struct IteratorFree {
  void operator()(void* iter) const { std::free(iter); }
};
using IteratorPtr = std::unique_ptr<void, IteratorFree>;

std::unexpected<PropertyListError> failure(std::string message) {
  return std::unexpected(PropertyListError{std::move(message)});
}

// libplist keeps texts as C strings and copies their bytes unchecked.
bool isValidUtf8WithoutNul(std::string_view text) {
  return text.find('\0') == std::string_view::npos && isValidUtf8(text);
}

// libplist 2.2 keeps a date as a double but its accessors go through whole
// seconds and truncated microseconds (with the sign of the fraction lost
// before the reference date). The binary form carries the double itself, so
// dates are built from and read back through a one-object binary list.
PlistPtr makeDateNode(double seconds) {
  unsigned char bytes[8 + 9 + 1 + 32] = {};
  std::memcpy(bytes, "bplist00", 8);
  bytes[8] = 0x33;  // date marker: a big-endian float64 follows
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seconds, sizeof bits);
  for (int i = 0; i < 8; ++i) bytes[9 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  bytes[17] = 8;  // the offset table: the one object starts at byte 8
  unsigned char* trailer = bytes + 18;
  trailer[6] = 1;    // offset size
  trailer[7] = 1;    // object reference size
  trailer[15] = 1;   // one object
  trailer[31] = 17;  // offset table position; the top object is 0
  plist_t node = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(bytes), sizeof bytes, &node);
  if (node && plist_get_node_type(node) == PLIST_DATE) return PlistPtr(node);
  if (node) plist_free(node);
  // Not expected; keep microseconds at least.
  double whole = std::trunc(seconds);
  return PlistPtr(plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>(std::llround((seconds - whole) * 1e6))));
}

std::uint64_t readBigEndian(const unsigned char* p, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | p[i];
  return value;
}

double readDateNode(plist_t node) {
  char* bin = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &bin, &length);
  std::unique_ptr<char, void (*)(char*)> owned(bin, plist_to_bin_free);
  if (bin && length >= 8 + 32) {
    auto* bytes = reinterpret_cast<const unsigned char*>(bin);
    const unsigned char* trailer = bytes + length - 32;
    int offsetSize = trailer[6];
    std::uint64_t top = readBigEndian(trailer + 16, 8);
    std::uint64_t table = readBigEndian(trailer + 24, 8);
    if (offsetSize >= 1 && offsetSize <= 8 && table < length &&
        top < (length - table) / static_cast<std::uint64_t>(offsetSize)) {
      std::uint64_t offset = readBigEndian(bytes + table + top * offsetSize, offsetSize);
      if (offset + 9 <= length && bytes[offset] == 0x33) {
        std::uint64_t bits = readBigEndian(bytes + offset + 1, 8);
        double seconds = 0;
        std::memcpy(&seconds, &bits, sizeof seconds);
        return seconds;
      }
    }
  }
  int32_t sec = 0, usec = 0;
  plist_get_date_val(node, &sec, &usec);
  return sec + (sec < 0 ? -usec : usec) / 1e6;
}

// The text of a dictionary key. libplist's own key accessor asserts (and so
// aborts the process) on a key holding NUL, which a binary list can carry;
// like dates, the key is read back from a one-object binary list, whose
// string object keeps every byte.
std::optional<std::string> readKeyNode(plist_t key) {
  char* bin = nullptr;
  uint32_t length = 0;
  if (key) plist_to_bin(key, &bin, &length);
  std::unique_ptr<char, void (*)(char*)> owned(bin, plist_to_bin_free);
  if (!bin || length < 8 + 32) return std::nullopt;
  auto* bytes = reinterpret_cast<const unsigned char*>(bin);
  const unsigned char* trailer = bytes + length - 32;
  int offsetSize = trailer[6];
  std::uint64_t top = readBigEndian(trailer + 16, 8);
  std::uint64_t table = readBigEndian(trailer + 24, 8);
  if (offsetSize < 1 || offsetSize > 8 || table >= length ||
      top >= (length - table) / static_cast<std::uint64_t>(offsetSize))
    return std::nullopt;
  std::uint64_t offset = readBigEndian(bytes + table + top * offsetSize, offsetSize);
  if (offset >= table) return std::nullopt;
  unsigned marker = bytes[offset] >> 4;
  std::uint64_t count = bytes[offset] & 0x0F;
  std::uint64_t start = offset + 1;
  if (count == 0x0F) {  // the count follows as an integer object
    if (start >= table || (bytes[start] >> 4) != 0x1) return std::nullopt;
    int size = 1 << (bytes[start] & 0x0F);
    if (size > 8 || start + 1 + size > table) return std::nullopt;
    count = readBigEndian(bytes + start + 1, size);
    start += 1 + size;
  }
  std::uint64_t unit = marker == 0x5 ? 1 : marker == 0x6 ? 2 : 0;
  if (unit == 0 || count > (table - start) / unit) return std::nullopt;
  if (unit == 1) return std::string(reinterpret_cast<const char*>(bytes + start), count);
  std::u16string units(count, u'\0');
  for (std::uint64_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(readBigEndian(bytes + start + 2 * i, 2));
  return fromUtf16(units);
}

std::expected<PropertyValue::Dictionary, PropertyListError> entriesFromNode(
    plist_t node, int depth, std::optional<std::span<const std::string_view>> keys);

std::expected<PropertyValue, PropertyListError> fromNode(plist_t node, int depth) {
  if (depth > maxPropertyListDepth) return failure("The property list is nested too deeply.");
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return PropertyValue::boolean(value != 0);
    }
    case PLIST_UINT: {
      // libplist keeps every integer as 64 bits; negative ones come back in
      // two's complement.
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return PropertyValue::integer(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return PropertyValue::real(value);
    }
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      std::string value(text ? text : "", text ? length : 0);
      if (!isValidUtf8WithoutNul(value)) return failure("The property list holds a string that isn't valid UTF-8.");
      return PropertyValue::string(std::move(value));
    }
    case PLIST_DATE:
      return PropertyValue::date(Date{readDateNode(node)});
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      if (!bytes || length == 0) return PropertyValue::data(std::string());
      return PropertyValue::data(std::string(bytes, length));
    }
    case PLIST_ARRAY: {
      // By iterator: asked for by position, libplist walks a binary-parsed
      // array from its start for every item.
      PropertyValue::Array items;
      items.reserve(plist_array_get_size(node));
      plist_array_iter iter = nullptr;
      plist_array_new_iter(node, &iter);
      IteratorPtr ownedIter(iter);
      for (;;) {
        plist_t value = nullptr;
        plist_array_next_item(node, iter, &value);
        if (!value) break;
        auto item = fromNode(value, depth + 1);
        if (!item) return item;
        items.push_back(std::move(*item));
      }
      return PropertyValue::array(std::move(items));
    }
    case PLIST_DICT: {
      auto entries = entriesFromNode(node, depth, std::nullopt);
      if (!entries) return propagate(entries);
      return PropertyValue::dictionary(std::move(*entries));
    }
    case PLIST_UID:
      return failure("The property list holds a keyed-archive reference, which isn't supported.");
    default:
      return failure("The property list holds a value of an unknown type.");
  }
}

// The entries of a dictionary node, or only those under `keys`. Every key
// is read and checked either way; the values under other keys are skipped
// unread.
std::expected<PropertyValue::Dictionary, PropertyListError> entriesFromNode(
    plist_t node, int depth, std::optional<std::span<const std::string_view>> keys) {
  PropertyValue::Dictionary entries;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(node, &iter);
  IteratorPtr ownedIter(iter);
  for (;;) {
    plist_t value = nullptr;
    plist_dict_next_item(node, iter, nullptr, &value);
    if (!value) break;
    auto key = readKeyNode(plist_dict_item_get_key(value));
    if (!key || !isValidUtf8WithoutNul(*key)) return failure("The property list holds a key that isn't valid UTF-8.");
    if (keys && std::ranges::find(*keys, *key) == keys->end()) continue;
    auto converted = fromNode(value, depth + 1);
    if (!converted) return propagate(converted);
    entries.insert_or_assign(std::move(*key), std::move(*converted));
  }
  return entries;
}

PlistPtr toNode(const PropertyValue& value) {
  switch (value.type()) {
    case PropertyValue::Type::string:
      return PlistPtr(plist_new_string(value.asString()->c_str()));
    case PropertyValue::Type::integer:
      return PlistPtr(plist_new_uint(static_cast<uint64_t>(*value.asInteger())));
    case PropertyValue::Type::real:
      return PlistPtr(plist_new_real(*value.asReal()));
    case PropertyValue::Type::boolean:
      return PlistPtr(plist_new_bool(*value.asBoolean() ? 1 : 0));
    case PropertyValue::Type::date:
      return makeDateNode(value.asDate()->secondsSinceReferenceDate);
    case PropertyValue::Type::data: {
      const auto& bytes = *value.asData();
      return PlistPtr(plist_new_data(bytes.data(), bytes.size()));
    }
    case PropertyValue::Type::array: {
      PlistPtr node(plist_new_array());
      for (const auto& item : *value.asArray()) plist_array_append_item(node.get(), toNode(item).release());
      return node;
    }
    case PropertyValue::Type::dictionary: {
      PlistPtr node(plist_new_dict());
      for (const auto& [key, item] : *value.asDictionary())
        plist_dict_set_item(node.get(), key.c_str(), toNode(item).release());
      return node;
    }
  }
  return PlistPtr(plist_new_string(""));
}

std::expected<void, PropertyListError> check(const PropertyValue& value, int depth) {
  if (depth > maxPropertyListDepth) return failure("The value is nested too deeply for a property list.");
  switch (value.type()) {
    case PropertyValue::Type::string:
      if (!isValidUtf8WithoutNul(*value.asString()))
        return failure("A property-list string must be valid UTF-8 without NUL characters.");
      return {};
    case PropertyValue::Type::date:
      if (!std::isfinite(value.asDate()->secondsSinceReferenceDate))
        return failure("A property-list date must be a finite instant.");
      return {};
    case PropertyValue::Type::array:
      for (const auto& item : *value.asArray())
        if (auto ok = check(item, depth + 1); !ok) return ok;
      return {};
    case PropertyValue::Type::dictionary:
      for (const auto& [key, item] : *value.asDictionary()) {
        if (auto ok = checkPropertyListKey(key); !ok) return ok;
        if (auto ok = check(item, depth + 1); !ok) return ok;
      }
      return {};
    default:
      return {};
  }
}

// The tree libplist reads from `bytes`, once they are within the limits.
std::expected<PlistPtr, PropertyListError> parseRoot(std::string_view bytes) {
  if (bytes.empty()) return failure("The property list is empty.");
  // Before libplist sees the bytes: it stalls, overflows the stack or
  // fills memory on crafted nesting and sharing.
  if (auto fits = checkPropertyListLimits(bytes); !fits) return propagate(fits);
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return failure("The data isn't a property list in XML or binary form.");
  return PlistPtr(root);
}

}  // namespace

std::string_view propertyTypeName(PropertyValue::Type type) {
  switch (type) {
    case PropertyValue::Type::string: return "string";
    case PropertyValue::Type::integer: return "integer";
    case PropertyValue::Type::real: return "real";
    case PropertyValue::Type::boolean: return "Bool";
    case PropertyValue::Type::date: return "date";
    case PropertyValue::Type::data: return "data";
    case PropertyValue::Type::array: return "array";
    case PropertyValue::Type::dictionary: return "dictionary";
  }
  return "unknown";
}

std::expected<void, PropertyListError> checkPropertyList(const PropertyValue& value) { return check(value, 0); }

std::expected<void, PropertyListError> checkPropertyListKey(std::string_view key) {
  if (!isValidUtf8WithoutNul(key))
    return failure("A property-list key must be valid UTF-8 without NUL characters.");
  return {};
}

std::expected<PropertyValue, PropertyListError> parsePropertyList(std::string_view bytes) {
  auto root = parseRoot(bytes);
  if (!root) return propagate(root);
  return fromNode(root->get(), 0);
}

std::expected<PropertyValue::Dictionary, PropertyListError> parsePropertyListEntries(
    std::string_view bytes, std::span<const std::string_view> keys) {
  auto root = parseRoot(bytes);
  if (!root) return propagate(root);
  if (plist_get_node_type(root->get()) != PLIST_DICT) return failure("The property list isn't a dictionary.");
  return entriesFromNode(root->get(), 0, keys);
}

std::expected<std::string, PropertyListError> serializePropertyList(const PropertyValue& value,
                                                                    PropertyListFormat format) {
  if (auto ok = checkPropertyList(value); !ok) return propagate(ok);
  if (format == PropertyListFormat::binary) return BinaryPropertyList::encode(value);
  PlistPtr root = toNode(value);
  char* out = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &out, &length);
  std::unique_ptr<char, void (*)(char*)> owned(out, plist_to_xml_free);
  if (!out) return failure("The property list could not be written.");
  return std::string(out, length);
}

}  // namespace wf
