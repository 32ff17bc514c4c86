#pragma once
// The relay's one command line: "wrenfold-mcp --token-file <path>".
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wf {

inline constexpr const char* relayUsage = "usage: wrenfold-mcp --token-file <path>";
// BSD's EX_USAGE.
inline constexpr int relayUsageStatus = 64;

// The token file's path when the arguments after the program's name are
// exactly "--token-file" and a path; none for any other form.
std::optional<std::string> parseRelayCommandLine(std::span<const std::string_view> arguments);

}  // namespace wf
