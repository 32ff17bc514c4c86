#include "platform/user_defaults.h"

#include <cmath>
#include <cstring>

#include "platform/base/diagnostics.h"

namespace wf {

std::string UserDefaultsFlushError::description() const {
  switch (kind) {
    case Kind::fileUnreadable:
      return "The settings file could not be read, so it is left as it is and not written over.";
    case Kind::notEncodable:
      return detail;
    case Kind::system:
      return std::strerror(code);
  }
  return {};
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->asString()) return std::nullopt;
  return std::move(*value->asString());
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->asBoolean()) return std::nullopt;
  return *value->asBoolean();
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const {
  auto value = object(key);
  if (!value) return std::nullopt;
  if (auto* integer = value->asInteger()) return *integer;
  if (auto* real = value->asReal()) {
    // [-2^63, 2^63): the reals whose truncation fits.
    double truncated = std::trunc(*real);
    if (truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)
      return static_cast<std::int64_t>(truncated);
  }
  return std::nullopt;
}

std::optional<double> UserDefaults::real(std::string_view key) const {
  auto value = object(key);
  if (!value) return std::nullopt;
  if (auto* real = value->asReal()) return *real;
  if (auto* integer = value->asInteger()) return static_cast<double>(*integer);
  return std::nullopt;
}

std::optional<std::string> UserDefaults::data(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->asData()) return std::nullopt;
  return std::move(*value->asData());
}

std::optional<Date> UserDefaults::date(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->asDate()) return std::nullopt;
  return *value->asDate();
}

std::optional<PropertyValue::Array> UserDefaults::array(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->asArray()) return std::nullopt;
  return std::move(*value->asArray());
}

std::optional<std::vector<std::string>> UserDefaults::stringArray(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->asArray()) return std::nullopt;
  std::vector<std::string> strings;
  strings.reserve(value->asArray()->size());
  for (auto& item : *value->asArray()) {
    if (!item.asString()) return std::nullopt;
    strings.push_back(std::move(*item.asString()));
  }
  return strings;
}

std::optional<PropertyValue::Dictionary> UserDefaults::dictionary(std::string_view key) const {
  auto value = object(key);
  if (!value || !value->asDictionary()) return std::nullopt;
  return std::move(*value->asDictionary());
}

bool UserDefaults::acceptsEntry(std::string_view key, const PropertyValue& value) {
  auto valid = checkPropertyListKey(key);
  if (valid) valid = checkPropertyList(value);
  if (valid) return true;
  logLine("Not storing \"" + std::string(key) + "\" in the user defaults: " + valid.error().description());
  return false;
}

void UserDefaults::setStringArray(std::string_view key, const std::vector<std::string>& values) {
  PropertyValue::Array items;
  items.reserve(values.size());
  for (const auto& text : values) items.push_back(PropertyValue::string(text));
  set(key, PropertyValue::array(std::move(items)));
}

}  // namespace wf
