#include "app/picker/front_matter.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/regex.h"

namespace wf {
namespace {

using Lines = std::vector<std::string_view>;
// Lines of the text's one list of lines: the front matter and a key's
// continuation are read where they stand, never copied (a file of blank
// lines is as many lines as bytes).
using LineSpan = std::span<const std::string_view>;

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Whether the text's first character (grapheme) is exactly `c`: a quote or
// "#" carrying a combining mark is another character.
bool startsWithCharacter(std::string_view text, char c) {
  return !text.empty() && text.front() == c && graphemePrefix(text, 1).size() == 1;
}

bool startsWithWhiteSpace(std::string_view text) {
  auto first = firstCodePoint(text);
  return first && isWhiteSpace(*first);
}

std::string joinedBody(Lines::const_iterator begin, Lines::const_iterator end) {
  std::string joined;
  for (auto it = begin; it != end; ++it) {
    if (it != begin) joined.push_back('\n');
    joined.append(*it);
  }
  return std::string(trimWhiteSpaceAndNewlines(joined));
}

bool isDelimiter(std::string_view line, bool closing) {
  auto trimmed = trimTrailingWhiteSpace(line);
  return trimmed == "---" || (closing && trimmed == "...");
}

// Lines joined the way YAML folds them: single line breaks become spaces,
// an empty line a line feed; leading empty lines vanish.
std::string foldLines(LineSpan lines) {
  std::string result;
  bool paragraphBreak = false;
  for (auto raw : lines) {
    auto line = trimSpacesAndTabs(raw);
    if (line.empty()) {
      if (!result.empty()) {
        result.push_back('\n');
        paragraphBreak = true;
      }
      continue;
    }
    if (!result.empty() && !paragraphBreak) result.push_back(' ');
    result.append(line);
    paragraphBreak = false;
  }
  return result;
}

// Leading U+0020 and U+0009 characters. A space that carries a combining
// mark is another character and ends the run.
std::size_t leadingIndentation(std::string_view line) {
  std::size_t count = 0;
  while (count < line.size() && (line[count] == ' ' || line[count] == '\t')) ++count;
  if (count > 0 && line[count - 1] == ' ' && graphemePrefix(line.substr(count - 1), 1).size() > 1) --count;
  return count;
}

std::string blockScalarText(LineSpan lines, bool folded) {
  std::optional<std::size_t> common;
  for (auto line : lines) {
    if (isBlank(line)) continue;
    auto indentation = leadingIndentation(line);
    common = common ? std::min(*common, indentation) : indentation;
  }
  Lines outdented;
  outdented.reserve(lines.size());
  for (auto line : lines) {
    // Every indentation character is one byte.
    outdented.push_back(isBlank(line) ? std::string_view() : line.substr(common.value_or(0)));
  }
  std::string text;
  if (folded) {
    text = foldLines(outdented);
  } else {
    for (std::size_t i = 0; i < outdented.size(); ++i) {
      if (i > 0) text.push_back('\n');
      text.append(outdented[i]);
    }
  }
  return std::string(trimWhiteSpaceAndNewlines(text));
}

std::string unquoteScalar(std::string_view text, char quote) {
  const auto characters = graphemes(text);
  std::string result;
  const std::string_view quoteText(&quote, 1);
  for (std::size_t i = 1; i < characters.size(); ++i) {
    const auto c = characters[i];
    if (c == quoteText) {
      if (quote == '\'' && i + 1 < characters.size() && characters[i + 1] == quoteText) {
        result.push_back('\'');
        ++i;
        continue;
      }
      break;
    }
    if (quote == '"' && c == "\\" && i + 1 < characters.size()) {
      const auto escaped = characters[++i];
      if (escaped == "n") {
        result.push_back('\n');
      } else if (escaped == "t") {
        result.push_back('\t');
      } else if (escaped == "r") {
        result.push_back('\r');
      } else if (escaped == "0") {
        result.push_back('\0');
      } else {
        result.append(escaped);
      }
      continue;
    }
    result.append(c);
  }
  return result;
}

// The first " #" whose "#" is a character of its own.
std::optional<std::size_t> findComment(std::string_view text) {
  for (auto at = text.find(" #"); at != std::string_view::npos; at = text.find(" #", at + 1)) {
    if (startsWithCharacter(text.substr(at + 1), '#')) return at;
  }
  return std::nullopt;
}

const Regex& blockIndicatorPattern() {
  static const Regex pattern(R"(^[|>][1-9+-]{0,2}(\s+#.*)?$)");
  return pattern;
}

std::string frontMatterValue(std::string_view inlineValue, LineSpan continuation) {
  const bool mayBeBlock = !inlineValue.empty() && (inlineValue.front() == '|' || inlineValue.front() == '>');
  if (mayBeBlock && blockIndicatorPattern().hasMatch(inlineValue)) {
    return blockScalarText(continuation, inlineValue.front() == '>');
  }
  Lines lines;
  lines.reserve(continuation.size() + 1);
  lines.push_back(inlineValue);
  lines.insert(lines.end(), continuation.begin(), continuation.end());
  for (char quote : {'"', '\''}) {
    if (startsWithCharacter(inlineValue, quote)) return unquoteScalar(foldLines(lines), quote);
  }
  std::string folded = foldLines(lines);
  std::string_view value = folded;
  if (auto comment = findComment(value)) value = value.substr(0, *comment);
  if (startsWithCharacter(value, '#') || value == "~" || value == "null") return {};
  return std::string(trimWhiteSpaceAndNewlines(value));
}

std::string_view unquotedKey(std::string_view key) {
  for (char quote : {'"', '\''}) {
    if (!startsWithCharacter(key, quote) || key.back() != quote) continue;
    const auto characters = graphemes(key);
    const std::string_view quoteText(&quote, 1);
    if (characters.size() >= 2 && characters.back() == quoteText) return key.substr(1, key.size() - 2);
  }
  return key;
}

void readKeys(LineSpan lines, FrontMatter& out) {
  std::size_t i = 0;
  while (i < lines.size()) {
    const auto line = lines[i];
    const auto colon = line.find(':');
    if (line.empty() || startsWithWhiteSpace(line) || startsWithCharacter(line, '#') ||
        colon == std::string_view::npos) {
      ++i;
      continue;
    }
    const auto key = unquotedKey(trimSpacesAndTabs(line.substr(0, colon)));
    const auto inlineValue = trimSpacesAndTabs(line.substr(colon + 1));

    std::size_t end = i + 1;
    while (end < lines.size() && (lines[end].empty() || startsWithWhiteSpace(lines[end]))) ++end;
    std::size_t last = end;
    while (last > i + 1 && isBlank(lines[last - 1])) --last;
    const LineSpan continuation = lines.subspan(i + 1, last - (i + 1));
    i = end;

    std::string keyText(key);
    if (out.keys.contains(keyText)) continue;
    out.keys.emplace(std::move(keyText), frontMatterValue(inlineValue, continuation));
  }
}

}  // namespace

FrontMatter parseFrontMatter(std::string_view text) {
  Lines lines = splitLines(text);
  if (lines.front().starts_with(byteOrderMark)) lines.front().remove_prefix(byteOrderMark.size());

  FrontMatter result;
  if (!isDelimiter(lines.front(), false)) {
    result.body = joinedBody(lines.begin(), lines.end());
    return result;
  }
  auto closing = std::find_if(lines.begin() + 1, lines.end(), [](auto line) { return isDelimiter(line, true); });
  if (closing == lines.end()) {
    result.body = joinedBody(lines.begin(), lines.end());
    return result;
  }
  readKeys(LineSpan(lines.begin() + 1, closing), result);
  result.body = joinedBody(closing + 1, lines.end());
  return result;
}

}  // namespace wf
