#pragma once
// The About rows' version text.
#include <string>
#include <string_view>

namespace wf {

// "Version " and the version; empty when there is no version to show.
std::string versionLine(std::string_view version);

// The version this program was built as (the project's version).
std::string_view applicationVersion();

}  // namespace wf
