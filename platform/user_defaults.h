#pragma once
// User defaults: one object per domain (the standard domain, the app group's
// suite), holding property-list values under string keys. Every operation is
// safe from any thread; a write is seen by every reader at once and reaches
// the disk later (flush() forces it and says whether it worked).
//
// The typed readers are strict: each gives a value only when the key holds
// that property-list type, so "absent or not a Bool" is simply
// `boolean(key).value_or(...)`. The only conversions are between the two
// number types (integer() truncates a real, real() widens an integer); a Bool
// is not a number and a text is not a number.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/date.h"
#include "platform/base/property_list.h"

namespace wf {

// Why flush() could not make the domain durable; description() is the text
// for people.
struct UserDefaultsFlushError {
  enum class Kind {
    // The domain's file existed but could not be read when it was opened; it
    // is left as it is, so nothing is written over it.
    fileUnreadable,
    // The values could not be encoded as a property list.
    notEncodable,
    // A system call failed; `code` is its errno.
    system,
  };
  Kind kind = Kind::system;
  int code = 0;
  // The encoder's text for notEncodable.
  std::string detail;

  static UserDefaultsFlushError fileUnreadable() { return {Kind::fileUnreadable, 0, {}}; }
  static UserDefaultsFlushError notEncodable(std::string detail) { return {Kind::notEncodable, 0, std::move(detail)}; }
  static UserDefaultsFlushError system(int code) { return {Kind::system, code, {}}; }
  std::string description() const;
  friend bool operator==(const UserDefaultsFlushError&, const UserDefaultsFlushError&) = default;
};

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

  // Makes what memory holds durable now: pending changes are written to the
  // domain's storage and synced, together with the folder that holds it, so
  // they survive the process being killed and the machine losing power. The
  // failure says why; the changes then stay in memory and are tried again.
  [[nodiscard]] virtual std::expected<void, UserDefaultsFlushError> flush() = 0;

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
