#pragma once
// A desktop a test arranges: the frontmost and running applications, the
// installed ones, the reduce-motion setting, and the notifications, which
// the test sends. Requests (activate, open) are recorded; an opening whose
// outcome is awaited stays pending until the test settles it, as the
// desktop's opener answers late or never while the browser it started
// runs. Browsers are
// recognised by their macOS bundle identifiers, exactly as written, so tests
// can name applications the way the stored notes do.
#include <map>
#include <set>
#include <vector>

#include "platform/workspace.h"

namespace wf {

class FakeWorkspace : public Workspace {
 public:
  std::optional<RunningApplication> frontmostApplication() const override { return frontmost_; }
  bool isRunning(const RunningApplication& application) const override;
  std::optional<RunningApplication> runningApplication(std::string_view bundleIdentifier) const override;
  std::optional<KnownBrowser> knownBrowser(const RunningApplication& application) const override;
  bool activate(const RunningApplication& application) override;
  std::optional<std::string> applicationPath(std::string_view bundleIdentifier) const override;
  bool openApplication(std::string_view applicationPath) override;
  bool openURL(std::string_view address) override;
  // Recorded with openURL's; the completion waits for finishOpenings.
  void openURLWithCompletion(std::string_view address, OpenCompletion completion) override;
  bool accessibilityDisplayShouldReduceMotion() const override { return reduceMotion_; }
  Subscription onDidWake(std::function<void()> handler) override { return wake_.add(std::move(handler)); }
  Subscription onDidActivateApplication(std::function<void(const RunningApplication&)> handler) override {
    return activation_.add(std::move(handler));
  }
  Subscription onAccessibilityDisplayOptionsChanged(std::function<void()> handler) override {
    return displayOptions_.add(std::move(handler));
  }

  // Arranging the desktop. A frontmost application counts as running.
  void setFrontmostApplication(std::optional<RunningApplication> application);
  // A running application is also found by its bundle identifier.
  void setRunning(const RunningApplication& application, bool running);
  void installApplication(std::string bundleIdentifier, std::string path);
  void setOpenURLSucceeds(bool succeeds) { openURLSucceeds_ = succeeds; }
  // The opener answers every opening still awaiting it, oldest first.
  void finishOpenings(bool opened);
  std::size_t pendingOpenings() const { return pendingOpenings_.size(); }

  // Notifications as the desktop sends them.
  // `application` comes to the front (and runs): frontmost, then the
  // did-activate notification.
  void simulateActivation(const RunningApplication& application);
  void simulateWake() { wake_.emit(); }
  // Changes the setting and sends the display-options notification.
  void simulateReduceMotion(bool on);

  // What was asked of the desktop.
  const std::vector<RunningApplication>& activationRequests() const { return activationRequests_; }
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  const std::vector<std::string>& openedApplications() const { return openedApplications_; }

  bool hasWakeObservers() const { return !wake_.empty(); }
  bool hasActivationObservers() const { return !activation_.empty(); }
  bool hasDisplayOptionsObservers() const { return !displayOptions_.empty(); }

 private:
  std::optional<RunningApplication> frontmost_;
  std::map<pid_t, RunningApplication> running_;
  std::map<std::string, std::string, std::less<>> installed_;
  bool openURLSucceeds_ = true;
  bool reduceMotion_ = false;
  std::vector<RunningApplication> activationRequests_;
  std::vector<std::string> openedURLs_;
  std::vector<OpenCompletion> pendingOpenings_;
  std::vector<std::string> openedApplications_;
  detail::Slots<> wake_;
  detail::Slots<const RunningApplication&> activation_;
  detail::Slots<> displayOptions_;
};

}  // namespace wf
