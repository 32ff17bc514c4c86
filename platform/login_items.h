#pragma once
// Starting this application when the user logs in.
//
// Main thread only.
#include <expected>

#include "platform/base/error.h"

namespace wf {

class LoginItems {
 public:
  virtual ~LoginItems() = default;

  // Whether the application is registered to start at login now (read from
  // the system every time, so a change made elsewhere shows).
  virtual bool isRegistered() const = 0;

  // Registers / unregisters the application; the system's error on failure.
  [[nodiscard]] virtual std::expected<void, SystemError> registerApplication() = 0;
  [[nodiscard]] virtual std::expected<void, SystemError> unregisterApplication() = 0;
};

}  // namespace wf
