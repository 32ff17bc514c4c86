#pragma once
// The desktop around us: which application is in front, where installed
// applications live, opening addresses and applications, and the desktop's
// notifications (wake from sleep, an application coming to the front, the
// reduce-motion setting changing). Notifications are delivered on the main
// thread; dropping the returned Subscription stops them.
//
// Main thread only.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/published.h"

namespace wf {

// A running application as the desktop describes it.
struct RunningApplication {
  pid_t processIdentifier = 0;
  std::optional<std::string> localizedName;
  std::optional<std::string> bundleIdentifier;
  friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// The web browsers whose page address can be read with the address-bar
// shortcut.
enum class KnownBrowser {
  safari,
  safariTechnologyPreview,
  chrome,
  brave,
  arc,
  edge,
  comet,
  firefox,
  opera,
  vivaldi,
};

class Workspace {
 public:
  virtual ~Workspace() = default;

  // The application that receives key presses; absent when unknown.
  virtual std::optional<RunningApplication> frontmostApplication() const = 0;

  // Whether the application is still running.
  virtual bool isRunning(const RunningApplication& application) const = 0;

  // A running application with this bundle identifier (on Linux: one whose
  // window is open), for bringing it forward; absent when none runs or the
  // desktop cannot tell.
  virtual std::optional<RunningApplication> runningApplication(std::string_view bundleIdentifier) const = 0;

  // Which known browser the application is, as this desktop recognises it;
  // none for every other application.
  virtual std::optional<KnownBrowser> knownBrowser(const RunningApplication& application) const = 0;

  // Hands activation from this application to `application` and asks it to
  // come to the front. False when the request could not be made.
  virtual bool activate(const RunningApplication& application) = 0;

  // The installed application with this bundle identifier, as a folder
  // path; absent when none is installed.
  virtual std::optional<std::string> applicationPath(std::string_view bundleIdentifier) const = 0;

  // Opens an installed application (a path from applicationPath). False
  // when the request could not be made.
  virtual bool openApplication(std::string_view applicationPath) = 0;

  // Opens an address with the user's handler for its scheme. False when
  // the address is not one or no handler took it; callers usually ignore it.
  virtual bool openURL(std::string_view address) = 0;

  // Whether an address handed on was opened.
  using OpenCompletion = std::function<void(bool opened)>;

  // Opens an address as openURL does and tells `completion` whether it was
  // opened, on the main thread and never inside this call: false when the
  // address is refused as openURL refuses it or the desktop's opener says
  // it failed. An opener may wait for the application it started, so the
  // answer can come late, or never while that application runs.
  virtual void openURLWithCompletion(std::string_view address, OpenCompletion completion) = 0;

  // Whether the user asked the system to reduce motion.
  virtual bool accessibilityDisplayShouldReduceMotion() const = 0;

  virtual Subscription onDidWake(std::function<void()> handler) = 0;
  virtual Subscription onDidActivateApplication(std::function<void(const RunningApplication&)> handler) = 0;
  virtual Subscription onAccessibilityDisplayOptionsChanged(std::function<void()> handler) = 0;
};

}  // namespace wf
