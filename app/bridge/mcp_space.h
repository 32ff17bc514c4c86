#pragma once
// The four collections a connection can be granted. Stored and sent as their
// raw texts; a text names a space only when it equals a raw text exactly.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wf {

enum class MCPSpace { notebook, snippets, prompts, meetings };

// Every space, in declaration order (also the order of the list of all spaces).
inline constexpr std::array<MCPSpace, 4> allMCPSpaces = {
    MCPSpace::notebook,
    MCPSpace::snippets,
    MCPSpace::prompts,
    MCPSpace::meetings,
};

std::string_view rawValue(MCPSpace space);
// The raw text capitalised ("Notebook", "Meetings"), as people read it.
std::string spaceTitle(MCPSpace space);
std::optional<MCPSpace> mcpSpaceFromRawValue(std::string_view raw);

}  // namespace wf
