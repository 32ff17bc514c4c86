#include "app/bridge/mcp_space.h"

namespace wf {

std::string_view rawValue(MCPSpace space) {
  switch (space) {
    case MCPSpace::notebook: return "notebook";
    case MCPSpace::snippets: return "snippets";
    case MCPSpace::prompts: return "prompts";
    case MCPSpace::meetings: return "meetings";
  }
  return {};
}

std::optional<MCPSpace> mcpSpaceFromRawValue(std::string_view raw) {
  for (MCPSpace space : allMCPSpaces) {
    if (rawValue(space) == raw) return space;
  }
  return std::nullopt;
}

std::string spaceTitle(MCPSpace space) {
  std::string title(rawValue(space));
  title[0] = static_cast<char>(title[0] - 'a' + 'A');  // every raw value starts with a lower-case ASCII letter
  return title;
}

}  // namespace wf
