#pragma once
// The routes of the application's own address scheme, "wrenfold":
// "wrenfold://notebook" opens the notebook, "wrenfold://settings" the
// settings on their General section.
#include <optional>
#include <string_view>

namespace wf {

enum class AppRoute { notebook, settings };

inline constexpr std::string_view appURLScheme = "wrenfold";

// The route an address names: its scheme must be "wrenfold" and its host
// "notebook" or "settings", both compared without regard to case. Path,
// query, fragment, port and user information are ignored. An address that
// is not one (no scheme, no host, characters an address cannot hold) names
// no route.
std::optional<AppRoute> parseAppRoute(std::string_view address);

// Whether the text begins with our scheme and its colon, in any case
// ("wrenfold:", "WRENFOLD:"); says nothing about the rest.
bool hasAppURLScheme(std::string_view address);

}  // namespace wf
