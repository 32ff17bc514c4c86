#include "app/bridge/snippet_space_source.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wf {
namespace {

Shortcut shortcut(const char* id, std::string label, ShortcutAction action, bool enabled = true) {
  return Shortcut(*Uuid::parse(id), 0, std::move(label), std::move(action), enabled);
}

std::vector<Shortcut> sampleShortcuts() {
  return {
      shortcut("AB12CD34-0000-4000-8000-000000000001", "Date", ShortcutAction::insertDate("yyyy-MM-dd")),
      shortcut("C0FFEE00-0000-4000-8000-000000000002", "Sign-off", ShortcutAction::insertCustomText("Best,\nAda")),
      shortcut("DEADBEEF-0000-4000-8000-000000000003", "Disabled", ShortcutAction::insertCustomText("---\nx: 1\n---\nY"),
               false),
      shortcut("0BADF00D-0000-4000-8000-000000000004", "Paste", ShortcutAction::pastePlainText()),
  };
}

TEST(SnippetSpaceTest, EverySnippetIsListedEnabledOrNotAndNothingElse) {
  EXPECT_EQ(SnippetSpace::items(sampleShortcuts()),
            (std::vector<MCPItem>{{"c0ffee00.md", "Sign-off"}, {"deadbeef.md", "Disabled"}}));
}

TEST(SnippetSpaceTest, ASnippetReadsAsItsLabelAndItsTextUnchanged) {
  const std::vector<Shortcut> shortcuts = sampleShortcuts();
  EXPECT_EQ(SnippetSpace::read(shortcuts, "c0ffee00.md"),
            MCPFileRead::content("---\nlabel: \"Sign-off\"\n---\n\nBest,\nAda"));
  // A text with a front matter of its own follows the snippet's.
  EXPECT_EQ(SnippetSpace::read(shortcuts, "deadbeef.md"),
            MCPFileRead::content("---\nlabel: \"Disabled\"\n---\n\n---\nx: 1\n---\nY"));
  // Not a snippet, or no such name.
  EXPECT_EQ(SnippetSpace::read(shortcuts, "ab12cd34.md"), std::nullopt);
  EXPECT_EQ(SnippetSpace::read(shortcuts, "C0FFEE00.md"), std::nullopt);
}

TEST(SnippetSpaceTest, TheSourceReadsTheListAfreshOnEveryCall) {
  std::vector<Shortcut> current;
  MCPSpaceSource source = SnippetSpace::source([&](const auto& visit) {
    visit(current);
    return true;
  });
  EXPECT_FALSE(source.canCreate());
  EXPECT_EQ(source.items().value(), std::vector<MCPItem>{});
  current = sampleShortcuts();
  EXPECT_EQ(source.items().value().size(), 2u);
  EXPECT_EQ(source.read("c0ffee00.md").value(), SnippetSpace::read(current, "c0ffee00.md"));
}

}  // namespace
}  // namespace wf
