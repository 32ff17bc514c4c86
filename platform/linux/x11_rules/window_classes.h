#pragma once
// What the class part of a window's WM_CLASS tells about its application:
// whether it is one of the browsers whose page address the notebook reads
// (under the bundle identifier that browser has on macOS, so notes name the
// same browser on both systems), and whether it is a terminal emulator,
// whose copy and paste keys differ from other applications'.
//
// Classes are compared exactly, as the applications set them; a browser's
// beta or developer build is another application and is not listed.
#include <optional>
#include <span>
#include <string_view>

#include "platform/workspace.h"

namespace wf {

struct WindowClasses {
  struct Browser {
    KnownBrowser browser;
    std::string_view bundleIdentifier;
    std::span<const std::string_view> windowClasses;  // empty: no Linux build
  };

  enum class Terminal {
    none,
    // xterm and its kin: Control-Shift-C and -V send ^C and ^V to the
    // program running inside; copying and pasting go through the primary
    // selection (what is selected, pasted with Shift-Insert).
    selectionTerminal,
    // Other terminal emulators: Control-Shift-C copies, Control-Shift-V
    // pastes; Control-C would interrupt the running program.
    terminal,
  };

  // The ten browsers, in the order of the notebook's list.
  static std::span<const Browser> browsers();
  // The macOS bundle identifier of the browser with this window class.
  static std::optional<std::string_view> browserBundleIdentifier(std::string_view windowClass);
  // The browser an application with this bundle identifier is (exact,
  // case-sensitive: another spelling is another application).
  static std::optional<KnownBrowser> knownBrowser(std::string_view bundleIdentifier);

  static Terminal terminal(std::string_view windowClass);
};

}  // namespace wf
