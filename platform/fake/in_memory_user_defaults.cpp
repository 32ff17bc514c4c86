#include "platform/fake/in_memory_user_defaults.h"

namespace wf {

std::optional<PropertyValue> InMemoryUserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void InMemoryUserDefaults::set(std::string_view key, PropertyValue value) {
  if (!acceptsEntry(key, value)) return;
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}

void InMemoryUserDefaults::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::expected<void, UserDefaultsFlushError> InMemoryUserDefaults::flush() {
  std::lock_guard lock(mutex_);
  ++flushCount_;
  if (flushError_) return std::unexpected(*flushError_);
  durable_ = values_;
  return {};
}

PropertyValue::Dictionary InMemoryUserDefaults::dictionaryRepresentation() const {
  std::lock_guard lock(mutex_);
  return values_;
}

int InMemoryUserDefaults::flushCount() const {
  std::lock_guard lock(mutex_);
  return flushCount_;
}

PropertyValue::Dictionary InMemoryUserDefaults::durableValues() const {
  std::lock_guard lock(mutex_);
  return durable_;
}

void InMemoryUserDefaults::setFlushError(std::optional<UserDefaultsFlushError> error) {
  std::lock_guard lock(mutex_);
  flushError_ = std::move(error);
}

}  // namespace wf
