/*
 * Builds the version text, leaving it empty without a version, and exposes the build's
 * WF_APPLICATION_VERSION.
 */
#include "app/settings/version_line.h"

namespace wf {

std::string versionLine(std::string_view version) {
  if (version.empty()) return {};
  return "Version " + std::string(version);
}

std::string_view applicationVersion() { return WF_APPLICATION_VERSION; }

}  // namespace wf
