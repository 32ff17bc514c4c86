#pragma once
// The terminal colour scheme in force, its mapping to caret tones, a
// problem text for the settings window, and the switch that makes the
// scheme follow Ghostty's configured theme. The scheme and the switch are
// kept in the standard defaults:
//
//   "terminalScheme.v1"                  JSON data of the scheme, written
//                                        when it changes to a present value
//   "terminalScheme.followsGhostty.v1"   Bool, written when it changes
//
// After every change of `scheme`, `mapping` is the mapping of its palette.
// A failed follow leaves the scheme in force and only sets `problem`.
//
// While following, the folders of Ghostty's configuration and theme are
// watched; every reported change queues one full lookup on the main queue.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/caret/ghostty_config.h"
#include "app/caret/terminal_scheme.h"
#include "app/caret/terminal_scheme_mapping.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/directory_watcher.h"
#include "platform/main_queue.h"
#include "platform/user_defaults.h"

namespace wf {

class TerminalSchemeStore {
 public:
  struct Services {
    // The standard defaults.
    UserDefaults& defaults;
    // Where Ghostty's configuration is, asked afresh for every lookup.
    std::function<GhosttyConfig()> ghostty = &GhosttyConfig::current;
    DirectoryWatcher& directoryWatcher;
    MainQueue& mainQueue;
    // Whether the process runs outside an app sandbox (read once, at
    // creation).
    std::function<bool()> isOutsideSandbox = [] { return GhosttyConfig::isOutsideSandbox(); };
  };

  static constexpr std::string_view followsGhosttyKey = "terminalScheme.followsGhostty.v1";
  static constexpr std::string_view ghosttyProblem = "Ghostty's config doesn't name a theme Wrenfold can read.";

  // Restores the saved scheme and its mapping and, outside a sandbox, the
  // stored switch. Writes nothing and does not start following: the
  // application calls followGhostty() at start-up when the switch is on.
  explicit TerminalSchemeStore(Services services);
  ~TerminalSchemeStore();
  TerminalSchemeStore(const TerminalSchemeStore&) = delete;
  TerminalSchemeStore& operator=(const TerminalSchemeStore&) = delete;

  // Fires before any of the four fields below changes.
  ChangeSignal willChange;

  // Setting a different value saves a present scheme (an absent one leaves
  // the saved value in place) and re-maps it.
  Published<std::optional<TerminalScheme>> scheme{std::nullopt, &willChange};
  Published<std::optional<TerminalSchemeMapping::Result>> mapping{std::nullopt, &willChange};
  Published<std::optional<std::string>> problem{std::nullopt, &willChange};
  // Setting a different value stores it; switching on looks Ghostty's theme
  // up at once, switching off stops watching (scheme and problem stay).
  Published<bool> followsGhostty{false, &willChange};

  // The mapping's notice for the scheme's name; none without a scheme or a
  // mapping, or when nothing was adjusted.
  std::optional<std::string> adjustmentNotice() const;

  // One lookup of Ghostty's configured theme: a found scheme that differs
  // from the one in force replaces it; nothing found sets `problem`. Then
  // the watch is renewed when its folders changed.
  void followGhostty();

  // The running watch; none while not following or with nothing to watch.
  const DirectoryWatcher::Watch* watcher() const { return watcher_.get(); }

 private:
  void schemeDidChange(const std::optional<TerminalScheme>& previous);
  void followsGhosttyDidChange(bool previous);
  void ghosttyDidChange();

  Services services_;
  std::unique_ptr<DirectoryWatcher::Watch> watcher_;
  // Lets queued lookups tell whether the store still exists.
  Lifetime lifetime_;
};

}  // namespace wf
