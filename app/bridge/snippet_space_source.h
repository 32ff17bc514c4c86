#pragma once
// The personal snippets as assistants see them: every shortcut that inserts
// a custom text, enabled or not, is one read-only Markdown file named after
// its identifier, whose content is a front matter with the label followed by
// the text. The shortcut list is read where it lives, on the main thread,
// through a callback: a listing copies labels, never a snippet.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_space_source.h"
#include "app/keys/shortcut.h"

namespace wf {

struct SnippetSpace {
  // Runs `visit` with the application's whole shortcut list as it holds it;
  // false when it could not (the application is stopping), and `visit` did
  // not run.
  using WithShortcuts = std::function<bool(const std::function<void(const std::vector<Shortcut>&)>& visit)>;

  // The first 8 hexadecimal digits of the shortcut's id in lower case, ".md".
  static std::string fileName(const Shortcut& shortcut);
  // "---", "label: " and the quoted label, "---", an empty line, then the
  // text exactly as stored.
  static std::string markdown(std::string_view label, std::string_view text);

  // One item per snippet, in list order, titled by its label.
  static std::vector<MCPItem> items(const std::vector<Shortcut>& shortcuts);
  // The first snippet listed under `name`; none when there is none.
  static std::optional<MCPFileRead> read(const std::vector<Shortcut>& shortcuts, std::string_view name);

  // The snippets space's source: lists and reads, never creates.
  static MCPSpaceSource source(WithShortcuts withShortcuts);
};

}  // namespace wf
