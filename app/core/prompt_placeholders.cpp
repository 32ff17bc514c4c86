#include "app/core/prompt_placeholders.h"

#include <vector>

#include "app/picker/prompt.h"

namespace wf {

std::string PromptFillError::description() const { return "Filled prompt too long to insert"; }

std::expected<std::string, PromptFillError> fillPromptPlaceholders(std::string_view body,
                                                                   const PromptPlaceholderValues& values) {
  // The pieces are measured before anything is copied, and the search stops
  // once they pass the limit, so a hostile prompt costs no more than that.
  std::vector<std::string_view> pieces;
  std::size_t filledSize = 0;
  const auto add = [&](std::string_view piece) {
    pieces.push_back(piece);
    filledSize += piece.size();
  };
  std::size_t copiedUpTo = 0;
  Prompt::placeholderPattern().forEachMatch(body, [&](const RegexMatchView& match) {
    const ByteRange range = match.range();
    add(body.substr(copiedUpTo, range.begin - copiedUpTo));
    const std::string_view name = match.group(1).value_or("");
    if (name == "selection")
      add(values.selection);
    else if (name == "clipboard")
      add(values.clipboard);
    else
      add(values.date);
    copiedUpTo = range.end;
    return filledSize <= filledPromptLimit;
  });
  add(body.substr(copiedUpTo));
  if (filledSize > filledPromptLimit) return std::unexpected(PromptFillError{});
  std::string result;
  result.reserve(filledSize);
  for (const std::string_view piece : pieces) result.append(piece);
  return result;
}

}  // namespace wf
