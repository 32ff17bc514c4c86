#pragma once
// Which application a saved selection comes from, taken before any key is
// synthesised, and whether it is a browser whose page address can be read
// with the address-bar shortcut.
#include <optional>
#include <string>

#include "platform/workspace.h"

namespace wf {

struct FrontmostSource {
  // The application's name; "Unknown" when there is none or it has no name.
  std::string appName;
  std::optional<std::string> bundleIdentifier;
  // One of the browsers the desktop recognises as known.
  bool isBrowser = false;

  friend bool operator==(const FrontmostSource&, const FrontmostSource&) = default;
};

FrontmostSource captureFrontmostSource(const Workspace& workspace);

}  // namespace wf
