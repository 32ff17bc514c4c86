#pragma once
// The Vetch key for real, without the application: the key interceptor and
// the keystrokes over the X11 backends (X11Desktop) on Qt's event loop,
// with the real clock, main queue and remap, and stand-ins for the
// application's actions that record what ran and when (CLOCK_MONOTONIC,
// comparable with the target program's stamps).
//
// Shortcuts: D inserts the date ("yyyy-MM-dd"), T the custom text
// "snippet" (through the actions: recorded, not typed), S saves to the
// notebook (recorded), K types Control-K (Command-K stored) as a key
// combination, and H types H itself (a combination bound to its own key).
//
// Desktop tests and the desktop benchmark build one; a later suite that
// drives the whole application does not need it.
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/key_interceptor.h"
#include "app/keys/keystrokes.h"
#include "platform/posix/system_clock.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/linux/x11_desktop.h"

namespace wf::test {

long long monotonicNs();

class DesktopKeyHost {
 public:
  struct Call {
    std::string what;
    long long monotonicNs;
  };

  DesktopKeyHost();
  ~DesktopKeyHost();

  // Remaps Caps Lock and starts the interceptor; the remap's error, if any.
  std::expected<void, CapsLockRemapError> start();
  void stop();

  X11Desktop& desktop() { return *desktop_; }
  Keystrokes& keystrokes() { return *keystrokes_; }
  KeyInterceptor& interceptor() { return *interceptor_; }
  // What the interceptor asked of the application, in order.
  const std::vector<Call>& calls() const;
  bool called(const std::string& what) const;

 private:
  struct Actions;
  SystemClock clock_;
  QtMainQueue mainQueue_{clock_};
  std::unique_ptr<X11Desktop> desktop_;
  std::unique_ptr<Keystrokes> keystrokes_;
  std::shared_ptr<Actions> actions_;
  std::unique_ptr<KeyInterceptor> interceptor_;
};

}  // namespace wf::test
