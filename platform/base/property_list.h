#pragma once
// Property lists: the value model of user defaults and of the property-list
// files we read (terminal colour schemes, an earlier edition's preferences).
// Reading accepts the XML and binary forms; the old text form is not
// available with libplist 2.2 and fails to parse.
#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/date.h"

namespace wf {

// One property-list value. The type is kept exactly: an integer stays an
// integer and a Bool stays a Bool, so a reader can tell "not a Bool" apart.
class PropertyValue {
 public:
  using Array = std::vector<PropertyValue>;
  using Dictionary = std::map<std::string, PropertyValue, std::less<>>;

  enum class Type { string, integer, real, boolean, date, data, array, dictionary };

  // An empty string.
  PropertyValue() = default;

  static PropertyValue string(std::string value) { return PropertyValue(Make{}, std::move(value)); }
  static PropertyValue integer(std::int64_t value) { return PropertyValue(Make{}, value); }
  static PropertyValue real(double value) { return PropertyValue(Make{}, value); }
  static PropertyValue boolean(bool value) { return PropertyValue(Make{}, value); }
  static PropertyValue date(Date value) { return PropertyValue(Make{}, value); }
  // Bytes (for instance encoded JSON), held in a std::string like every byte
  // buffer here.
  static PropertyValue data(std::string bytes) { return PropertyValue(Make{}, DataBytes{std::move(bytes)}); }
  static PropertyValue array(Array value) { return PropertyValue(Make{}, std::move(value)); }
  static PropertyValue dictionary(Dictionary value) { return PropertyValue(Make{}, std::move(value)); }

  Type type() const { return static_cast<Type>(value_.index()); }
  bool is(Type t) const { return type() == t; }

  // The value when it has that type, else null.
  const std::string* asString() const { return std::get_if<std::string>(&value_); }
  const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&value_); }
  const double* asReal() const { return std::get_if<double>(&value_); }
  const bool* asBoolean() const { return std::get_if<bool>(&value_); }
  const Date* asDate() const { return std::get_if<Date>(&value_); }
  // The bytes of a data value.
  const std::string* asData() const {
    auto* data = std::get_if<DataBytes>(&value_);
    return data ? &data->bytes : nullptr;
  }
  const Array* asArray() const { return std::get_if<Array>(&value_); }
  const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value_); }
  // Mutable access, so a caller can move a large value out.
  std::string* asString() { return std::get_if<std::string>(&value_); }
  std::string* asData() {
    auto* data = std::get_if<DataBytes>(&value_);
    return data ? &data->bytes : nullptr;
  }
  Array* asArray() { return std::get_if<Array>(&value_); }
  Dictionary* asDictionary() { return std::get_if<Dictionary>(&value_); }

  // Equal type and equal value (arrays and dictionaries element by element).
  friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

 private:
  // Keeps data apart from strings inside the variant.
  struct DataBytes {
    std::string bytes;
    friend bool operator==(const DataBytes&, const DataBytes&) = default;
  };
  // The alternatives are in the order of Type.
  using Storage = std::variant<std::string, std::int64_t, double, bool, Date, DataBytes, Array, Dictionary>;
  // Tagged, so no single-argument conversion exists (std::expected checks
  // for those).
  struct Make {};
  template <class T>
  PropertyValue(Make, T value) : value_(std::move(value)) {}
  Storage value_;
};

// A name for the type, for diagnostics ("string", "integer", ...).
std::string_view propertyTypeName(PropertyValue::Type type);

enum class PropertyListFormat { xml, binary };

struct PropertyListError {
  std::string message;
  std::string description() const { return message; }
  friend bool operator==(const PropertyListError&, const PropertyListError&) = default;
};

// Parses a whole property list in XML or binary form (told apart by the
// binary header). Every string and key of the result is valid UTF-8 without
// NUL, so the result can always be serialized again. Integers are read as
// 64-bit signed values (libplist cannot tell an unsigned value above 2^63-1,
// which our own files never hold, from a negative one).
[[nodiscard]] std::expected<PropertyValue, PropertyListError> parsePropertyList(std::string_view bytes);

// The entries under `keys` of a property list whose top level is a
// dictionary, each as parsePropertyList gives it; no value is built for the
// other entries, so a reader of a few keys pays nothing for the values
// beside them, however many. The whole file is checked against the limits
// and its top-level keys read as parsePropertyList checks and reads them,
// and fails as it does; the values under other keys are never looked at, so
// what they hold cannot fail the parse otherwise. Fails too when the top
// level is not a dictionary.
[[nodiscard]] std::expected<PropertyValue::Dictionary, PropertyListError> parsePropertyListEntries(
    std::string_view bytes, std::span<const std::string_view> keys);

// Serializes a value in the given form. Fails when checkPropertyList fails.
// Dates keep their full precision in the binary form; the XML form writes
// whole seconds, as the format does everywhere.
[[nodiscard]] std::expected<std::string, PropertyListError> serializePropertyList(const PropertyValue& value,
                                                                                  PropertyListFormat format);

// Whether a value can be written: every string and dictionary key valid UTF-8
// without NUL (the library keeps texts as C strings), every date finite.
[[nodiscard]] std::expected<void, PropertyListError> checkPropertyList(const PropertyValue& value);
// The same rule for one dictionary key.
[[nodiscard]] std::expected<void, PropertyListError> checkPropertyListKey(std::string_view key);

}  // namespace wf
