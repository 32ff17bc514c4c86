/*
 * Reads the frontmost application once and turns it into a value with strings of its own,
 * "Unknown" standing in for a missing application or name.
 */
#include "app/notebook/frontmost_source.h"

namespace wf {

FrontmostSource captureFrontmostSource(const Workspace& workspace) {
  auto application = workspace.frontmostApplication();
  if (!application) return FrontmostSource{"Unknown", std::nullopt, false};
  FrontmostSource source;
  source.appName = application->localizedName.value_or("Unknown");
  source.bundleIdentifier = application->bundleIdentifier;
  source.isBrowser = workspace.knownBrowser(*application).has_value();
  return source;
}

}  // namespace wf
