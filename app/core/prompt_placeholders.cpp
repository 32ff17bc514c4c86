#include "app/core/prompt_placeholders.h"

#include "app/picker/prompt.h"

namespace wf {

std::string fillPromptPlaceholders(std::string_view body, const PromptPlaceholderValues& values) {
  std::string result;
  result.reserve(body.size());
  std::size_t copiedUpTo = 0;
  Prompt::placeholderPattern().forEachMatch(body, [&](const RegexMatchView& match) {
    const ByteRange range = match.range();
    result.append(body.substr(copiedUpTo, range.begin - copiedUpTo));
    const std::string_view name = match.group(1).value_or("");
    if (name == "selection")
      result.append(values.selection);
    else if (name == "clipboard")
      result.append(values.clipboard);
    else
      result.append(values.date);
    copiedUpTo = range.end;
  });
  result.append(body.substr(copiedUpTo));
  return result;
}

}  // namespace wf
