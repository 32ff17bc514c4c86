#pragma once
// Fills a prompt's placeholders when it is inserted: "{{selection}}",
// "{{clipboard}}" and "{{date}}" (white space allowed inside the braces,
// names case-sensitive) become the selected text, the clipboard's text from
// before the selection was copied, and today's date. One pass from left to
// right: inserted values are never searched again, so a selection that
// itself holds "{{date}}" is typed as it is. Anything that only looks like
// a placeholder (another name, capitals, single braces) stays.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace wf {

struct PromptPlaceholderValues {
  std::string_view selection;
  std::string_view clipboard;
  // "yyyy-MM-dd" (Prompt::dateString).
  std::string_view date;
};

// The longest filled prompt, in bytes. A largest prompt file (256 KB) with a
// whole book selected and on the clipboard stays well below it; a shared
// prompt that repeats a placeholder thousands of times would otherwise fill
// to gigabytes and end the program.
inline constexpr std::size_t filledPromptLimit = std::size_t{8} << 20;

// Why a prompt was not filled; description() is the text the person sees.
struct PromptFillError {
  enum class Kind : std::uint8_t { tooLong };
  Kind kind = Kind::tooLong;

  std::string description() const;
  friend bool operator==(const PromptFillError&, const PromptFillError&) = default;
};

// The filled text, or tooLong when it would pass filledPromptLimit: then
// nothing of it is built.
std::expected<std::string, PromptFillError> fillPromptPlaceholders(std::string_view body,
                                                                   const PromptPlaceholderValues& values);

}  // namespace wf
