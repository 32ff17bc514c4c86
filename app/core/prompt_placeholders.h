#pragma once
// Fills a prompt's placeholders when it is inserted: "{{selection}}",
// "{{clipboard}}" and "{{date}}" (white space allowed inside the braces,
// names case-sensitive) become the selected text, the clipboard's text from
// before the selection was copied, and today's date. One pass from left to
// right: inserted values are never searched again, so a selection that
// itself holds "{{date}}" is typed as it is. Anything that only looks like
// a placeholder (another name, capitals, single braces) stays.
#include <string>
#include <string_view>

namespace wf {

struct PromptPlaceholderValues {
  std::string_view selection;
  std::string_view clipboard;
  // "yyyy-MM-dd" (Prompt::dateString).
  std::string_view date;
};

std::string fillPromptPlaceholders(std::string_view body, const PromptPlaceholderValues& values);

}  // namespace wf
