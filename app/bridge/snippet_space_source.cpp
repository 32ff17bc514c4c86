/*
 * Serves the shortcuts that insert custom text as a read-only set of virtual Markdown files.
 * Listing and reading use the same filter and the same naming, so a listed name can be read back
 * while its shortcut exists. The source wraps both in callbacks that borrow the shortcuts and
 * carry the results out.
 */
#include "app/bridge/snippet_space_source.h"

#include "app/bridge/mcp_virtual_file.h"

namespace wf {
namespace {

// The snippet's text; null for a shortcut that does something else.
const std::string* snippetText(const Shortcut& shortcut) {
  const auto* custom = shortcut.action.as<ShortcutAction::InsertCustomText>();
  return custom ? &custom->text : nullptr;
}

}  // namespace

std::string SnippetSpace::fileName(const Shortcut& shortcut) {
  return shortcut.id().lowercaseString().substr(0, 8) + ".md";
}

std::string SnippetSpace::markdown(std::string_view label, std::string_view text) {
  // Quoting keeps a label with quotes or line breaks on its one line.
  std::string out = "---\nlabel: " + jsonQuoted(label) + "\n---\n\n";
  out += text;
  return out;
}

std::vector<MCPItem> SnippetSpace::items(const std::vector<Shortcut>& shortcuts) {
  std::vector<MCPItem> items;
  for (const Shortcut& shortcut : shortcuts) {
    if (snippetText(shortcut)) items.push_back(MCPItem{.name = fileName(shortcut), .title = shortcut.label});
  }
  return items;
}

std::optional<MCPFileRead> SnippetSpace::read(const std::vector<Shortcut>& shortcuts, std::string_view name) {
  for (const Shortcut& shortcut : shortcuts) {
    const std::string* text = snippetText(shortcut);
    // Of two snippets whose ids share the first eight digits, the earlier one is read.
    if (text && fileName(shortcut) == name) return MCPFileRead::content(markdown(shortcut.label, *text));
  }
  return std::nullopt;
}

MCPSpaceSource SnippetSpace::source(WithShortcuts withShortcuts) {
  return MCPSpaceSource{
      .items = [withShortcuts]() -> MCPSourceResult<std::vector<MCPItem>> {
        std::vector<MCPItem> listed;
        // withShortcuts must run the function before it returns: the list is a local, taken by
        // reference and returned next.
        withShortcuts([&listed](const std::vector<Shortcut>& shortcuts) { listed = items(shortcuts); });
        return listed;
      },
      .read = [withShortcuts](const std::string& name) -> MCPSourceResult<std::optional<MCPFileRead>> {
        std::optional<MCPFileRead> found;
        withShortcuts([&found, &name](const std::vector<Shortcut>& shortcuts) { found = read(shortcuts, name); });
        return found;
      },
      .create = {},
  };
}

}  // namespace wf
