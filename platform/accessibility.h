#pragma once
// Whether the user allowed this process to watch and synthesise keyboard
// input (the permission the key interceptor and keystroke synthesis need).
#include <string>

namespace wf {

class Accessibility {
 public:
  virtual ~Accessibility() = default;

  // Asks without showing anything.
  virtual bool isProcessTrusted() const = 0;

  // Asks, and when the process is not trusted lets the system show its
  // prompt for the permission.
  virtual bool isProcessTrustedPrompting() = 0;

  // Why the process is not trusted, for the Accessibility rows of the menu
  // and the settings, when granting a permission is not the answer (X11:
  // no X11 session, another program holds the key); empty when trusted or
  // when the permission is simply missing.
  virtual std::string untrustedReason() const { return {}; }
};

}  // namespace wf
