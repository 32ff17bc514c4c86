#pragma once
// User defaults: one object per domain (the standard domain, the app group's
// suite), holding property-list values under string keys. Every operation is
// safe from any thread; a write is seen by every reader at once and reaches
// the disk later (flush() forces it).
//
// The typed readers are strict: each gives a value only when the key holds
// that property-list type, so "absent or not a Bool" is simply
// `boolean(key).value_or(...)`. The only conversions are between the two
// number types (integer() truncates a real, real() widens an integer); a Bool
// is not a number and a text is not a number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.h"
#include "platform/base/property_list.h"

namespace wf {

class UserDefaults {
 public:
  virtual ~UserDefaults() = default;

  // The value under `key` with its stored type; none when absent.
  virtual std::optional<PropertyValue> object(std::string_view key) const = 0;

  // Stores `value` under `key`, replacing what was there. A key or value that
  // cannot be written as a property list (a text that isn't UTF-8 or holds
  // NUL, a non-finite date) is refused with a "[Wrenfold] " line and the
  // stored value stays.
  virtual void set(std::string_view key, PropertyValue value) = 0;

  // Removes `key`; nothing happens when it is absent.
  virtual void remove(std::string_view key) = 0;

  // Writes pending changes to the domain's storage now. False when that
  // failed (the changes stay in memory and are tried again).
  virtual bool flush() = 0;

  // Every key with its value, as one snapshot.
  virtual PropertyValue::Dictionary dictionaryRepresentation() const = 0;

  // Typed reads (see the header comment for the rules).
  std::optional<std::string> string(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;
  // An integer, or a real truncated toward zero when it fits.
  std::optional<std::int64_t> integer(std::string_view key) const;
  // A real, or an integer as a real.
  std::optional<double> real(std::string_view key) const;
  // The bytes of a data value.
  std::optional<std::string> data(std::string_view key) const;
  std::optional<Date> date(std::string_view key) const;
  std::optional<PropertyValue::Array> array(std::string_view key) const;
  // An array whose every element is a string; none otherwise.
  std::optional<std::vector<std::string>> stringArray(std::string_view key) const;
  std::optional<PropertyValue::Dictionary> dictionary(std::string_view key) const;

  // Typed writes.
  void setString(std::string_view key, std::string value) { set(key, PropertyValue::string(std::move(value))); }
  void setBoolean(std::string_view key, bool value) { set(key, PropertyValue::boolean(value)); }
  void setInteger(std::string_view key, std::int64_t value) { set(key, PropertyValue::integer(value)); }
  void setReal(std::string_view key, double value) { set(key, PropertyValue::real(value)); }
  // `bytes` (for instance encoded JSON) as a data value.
  void setData(std::string_view key, std::string bytes) { set(key, PropertyValue::data(std::move(bytes))); }
  void setDate(std::string_view key, Date value) { set(key, PropertyValue::date(value)); }
  void setStringArray(std::string_view key, const std::vector<std::string>& values);

 protected:
  // For implementations of set(): whether the entry can be stored; prints
  // the "[Wrenfold] " line of a refusal.
  static bool acceptsEntry(std::string_view key, const PropertyValue& value);
};

}  // namespace wf
