#pragma once
// User defaults in memory, for tests. Thread-safe like the real ones and
// refuses the same unwritable values. It records flushes: how many were
// asked for, and the values as of the last one that succeeded (what a
// process killed now would find on disk). A test can make flush() fail with
// a given error to exercise a caller's handling of an unsaved domain.
#include <mutex>
#include <optional>

#include "platform/user_defaults.h"

namespace wf {

class InMemoryUserDefaults final : public UserDefaults {
 public:
  InMemoryUserDefaults() = default;
  // Starts with `values`, as if read from storage (so they count as durable).
  explicit InMemoryUserDefaults(PropertyValue::Dictionary values) : values_(values), durable_(std::move(values)) {}

  std::optional<PropertyValue> object(std::string_view key) const override;
  void set(std::string_view key, PropertyValue value) override;
  void remove(std::string_view key) override;
  [[nodiscard]] std::expected<void, UserDefaultsFlushError> flush() override;
  PropertyValue::Dictionary dictionaryRepresentation() const override;

  // Every flush() call, failed ones included.
  int flushCount() const;
  // The values as of the last successful flush (or the start).
  PropertyValue::Dictionary durableValues() const;
  // From now on flush() fails with `error`; none: it succeeds again.
  void setFlushError(std::optional<UserDefaultsFlushError> error);

 private:
  mutable std::mutex mutex_;
  PropertyValue::Dictionary values_;
  PropertyValue::Dictionary durable_;
  int flushCount_ = 0;
  std::optional<UserDefaultsFlushError> flushError_;
};

}  // namespace wf
