#pragma once
// The desktop through Qt. Addresses open with the desktop's handler for
// their scheme, except our own (wrenfold:): those go to the wrenfold program
// beside the running one, which hands them to the running instance or starts
// it; the desktop knows the scheme only once wrenfold is installed and
// registered, and not at all when it runs from its build folder. An address
// whose scheme no application of the desktop's MIME database handles
// (SchemeHandlers) is refused without trying, so the caller can take its
// other way (a file opens in place of an Obsidian address), except a page a
// browser shows (file, http, https): the desktop's opener (xdg-open) falls
// back on the browser BROWSER names or one it finds on PATH, which the MIME
// database does not know. File addresses open by their content's type.
// openURLWithCompletion runs xdg-open itself, in a session of its own, and
// judges by its exit status (Qt's opener, which runs the same xdg-open,
// tells only that it started); without xdg-open it is Qt's opener and that
// answer. A Linux desktop offers no portable way to name the frontmost
// application, recognise a browser, find running or installed applications
// by bundle identifier, hand activation to another application or learn of
// wake-up and the reduce-motion setting, so those report unknown or false
// and their notifications never arrive: the logic then behaves as it does
// when no application is frontmost and nothing is installed. On X11,
// X11Workspace knows the frontmost application and hands activation on.
//
// The system's Accessibility page has no Linux counterpart: its addresses
// show the help dialog (accessibility_help.h) instead.
//
// Main thread only; needs a QGuiApplication.
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/child_watcher.h"
#include "platform/workspace.h"

namespace wf {

class QtWorkspace : public Workspace {
 public:
  // Starts `program` with `arguments` without waiting for it; false when it
  // cannot be started.
  using StartProgram = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
  // Whether an application handles the MIME type (lower case): a file's
  // type, or "x-scheme-handler/<scheme>" for addresses of a scheme.
  using HasHandler = std::function<bool(const std::string& mimeType)>;
  // Hands an address (encoded) to the desktop's opener and tells
  // `completion` whether the opener said it opened it.
  using RunOpener = std::function<void(const std::string& address, OpenCompletion completion)>;

  // `showAccessibilityHelp` replaces the help dialog, `startProgram` the
  // starting of programs, `hasHandler` the desktop's MIME database and
  // `runOpener` the desktop's opener (tests).
  QtWorkspace();
  explicit QtWorkspace(std::function<void()> showAccessibilityHelp, StartProgram startProgram = {},
                       HasHandler hasHandler = {}, RunOpener runOpener = {});

  std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
  bool isRunning(const RunningApplication&) const override { return false; }
  std::optional<RunningApplication> runningApplication(std::string_view) const override { return std::nullopt; }
  std::optional<KnownBrowser> knownBrowser(const RunningApplication&) const override { return std::nullopt; }
  bool activate(const RunningApplication&) override { return false; }
  std::optional<std::string> applicationPath(std::string_view) const override { return std::nullopt; }
  bool openApplication(std::string_view) override { return false; }
  bool openURL(std::string_view address) override;
  void openURLWithCompletion(std::string_view address, OpenCompletion completion) override;
  bool accessibilityDisplayShouldReduceMotion() const override { return false; }
  Subscription onDidWake(std::function<void()>) override { return {}; }
  Subscription onDidActivateApplication(std::function<void(const RunningApplication&)>) override { return {}; }
  Subscription onAccessibilityDisplayOptionsChanged(std::function<void()>) override { return {}; }

 private:
  // Opens what needs no opener (our own addresses, the Accessibility page)
  // and refuses what no handler takes: whether it opened. None for an
  // address the opener is to take.
  std::optional<bool> openWithoutOpener(std::string_view address);
  void runDesktopOpener(const std::string& address, OpenCompletion completion);

  std::function<void()> showAccessibilityHelp_;
  StartProgram startProgram_;
  HasHandler hasHandler_;
  RunOpener runOpener_;
  ChildWatcher openers_;
};

}  // namespace wf
