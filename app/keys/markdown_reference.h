#pragma once
// The inline passes and the heading and list line patterns of the Markdown
// converters written as their regular expressions, run by ICU: the
// reference the converters' scanners and line tests are compared with (the
// differential tests and the fuzz target). Slow on purpose-built input (a
// backtracking matcher runs to the end of the line for every unclosed
// opener, and for every length of white space before a line terminator);
// never used by the program itself.
//
// The protection of code spans and link addresses is modelled the plain way:
// the passes that make them say which bytes of their result are protected,
// and before the emphasis passes every protected "*", "_" and "~" is swapped
// for a private-use character that no pattern matches, then swapped back.
// So a text that holds U+E000, U+E001 or U+E002 itself is outside what the
// reference can judge (hasPrivateMarks).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/keys/markdown_converter.h"
#include "app/keys/markdown_line_patterns.h"
#include "app/keys/slack_markup.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter::reference {

inline constexpr std::string_view protectedStar = "\uE000";
inline constexpr std::string_view protectedUnderscore = "\uE001";
inline constexpr std::string_view protectedTilde = "\uE002";

inline bool hasPrivateMarks(std::string_view text) {
  return text.find(protectedStar) != std::string_view::npos ||
         text.find(protectedUnderscore) != std::string_view::npos ||
         text.find(protectedTilde) != std::string_view::npos;
}

// One pass that also carries, byte for byte, which bytes are protected;
// group `protectedGroup` of each match becomes protected.
inline void rewriteTracking(const Regex& pattern, std::string_view replacementTemplate, int protectedGroup,
                            std::string& text, std::string& protectedBytes) {
  std::string out;
  std::string outProtected;
  std::size_t copied = 0;
  auto copy = [&](std::size_t begin, std::size_t end, bool protect) {
    out.append(text, begin, end - begin);
    if (protect)
      outProtected.append(end - begin, '\1');
    else
      outProtected.append(protectedBytes, begin, end - begin);
  };
  pattern.forEachMatch(text, [&](const RegexMatchView& match) {
    copy(copied, match.range().begin, false);
    for (std::size_t i = 0; i < replacementTemplate.size(); ++i) {
      if (replacementTemplate[i] == '$' && i + 1 < replacementTemplate.size()) {
        int group = replacementTemplate[++i] - '0';
        if (auto range = match.groupRange(static_cast<std::size_t>(group)))
          copy(range->begin, range->end, group == protectedGroup);
      } else {
        out += replacementTemplate[i];
        outProtected += '\0';
      }
    }
    copied = match.range().end;
  });
  copy(copied, text.size(), false);
  text = std::move(out);
  protectedBytes = std::move(outProtected);
}

inline std::string convertInline(std::string_view span) {
  using Pass = std::pair<Regex, std::string_view>;
  static const std::array<std::pair<Pass, int>, 4> protecting = {{
      {{Regex(R"(``([^`]+)``)"), "<code>$1</code>"}, 1},
      {{Regex(R"(`([^`]+)`)"), "<code>$1</code>"}, 1},
      {{Regex(R"(!\[([^\]]*)\]\(([^)]+)\))"), "<img alt=\"$1\" src=\"$2\">"}, 2},
      {{Regex(R"(\[([^\]]+)\]\(([^)]+)\))"), "<a href=\"$2\">$1</a>"}, 2},
  }};
  static const std::array<Pass, 7> emphasis = {{
      {Regex(R"(\*\*\*(.+?)\*\*\*)"), "<strong><em>$1</em></strong>"},
      {Regex(R"(___(.+?)___)"), "<strong><em>$1</em></strong>"},
      {Regex(R"(\*\*(.+?)\*\*)"), "<strong>$1</strong>"},
      {Regex(R"(__(.+?)__)"), "<strong>$1</strong>"},
      {Regex(R"(\*(.+?)\*)"), "<em>$1</em>"},
      {Regex(R"((?<=\s|^)_(.+?)_(?=\s|$|[.,!?;:]))"), "<em>$1</em>"},
      {Regex(R"(~~(.+?)~~)"), "<del>$1</del>"},
  }};
  std::string html = escapeHTML(span);
  std::string protectedBytes(html.size(), '\0');
  for (const auto& [pass, group] : protecting) rewriteTracking(pass.first, pass.second, group, html, protectedBytes);

  std::string masked;
  for (std::size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (protectedBytes[i] && c == '*')
      masked += protectedStar;
    else if (protectedBytes[i] && c == '_')
      masked += protectedUnderscore;
    else if (protectedBytes[i] && c == '~')
      masked += protectedTilde;
    else
      masked += c;
  }
  for (const auto& [pattern, replacement] : emphasis) masked = pattern.replacingAll(masked, replacement);
  masked = replacingAll(masked, protectedStar, "*");
  masked = replacingAll(masked, protectedUnderscore, "_");
  return replacingAll(masked, protectedTilde, "~");
}

inline std::string convertSlack(std::string_view markdown) {
  using Pass = std::pair<Regex, std::string_view>;
  static const std::array<Pass, 7> passes = {{
      {Regex(R"(\*\*\*(.+?)\*\*\*)"), "\x01\x03_$1_\x01\x03"},
      {Regex(R"(___(.+?)___)"), "\x01\x03_$1_\x01\x03"},
      {Regex(R"(\*\*(.+?)\*\*)"), "\x01\x03$1\x01\x03"},
      {Regex(R"(__(.+?)__)"), "\x01\x03$1\x01\x03"},
      {Regex(R"((?<!\*)\*(?!\*)(.+?)(?<!\*)\*(?!\*))"), "_$1_"},
      {Regex(R"(~~(.+?)~~)"), "~$1~"},
      {Regex(R"(\[([^\]]+)\]\(([^)]+)\))"), "<$2|$1>"},
  }};
  std::string text = replacingAll(markdown, "\x01", "\x01\x02");
  for (const auto& [pattern, replacement] : passes) text = pattern.replacingAll(text, replacement);
  std::string joined;
  bool first = true;
  for (auto line : splitAtLineFeeds(text)) {
    if (!first) joined += '\n';
    first = false;
    joined += convertHeadingToSlack(line, "\x01\x03");
  }
  joined = replacingAll(joined, "\x01\x03", "*");
  return replacingAll(joined, "\x01\x02", "\x01");
}

// The ranges of a pattern's groups in its first match, group 0 first; none
// without a match. A group that did not take part reads as {0, 0}.
inline std::optional<std::vector<ByteRange>> firstMatchGroups(const Regex& pattern, std::string_view line) {
  std::optional<std::vector<ByteRange>> groups;
  pattern.forEachMatch(line, [&](const RegexMatchView& match) {
    groups.emplace();
    for (std::size_t i = 0; i <= match.groupCount(); ++i) groups->push_back(match.groupRange(i).value_or(ByteRange{}));
    return false;
  });
  return groups;
}

// Group 1 of the pattern's first match.
inline std::optional<ByteRange> firstGroup(const Regex& pattern, std::string_view line) {
  auto groups = firstMatchGroups(pattern, line);
  if (!groups) return std::nullopt;
  return (*groups)[1];
}

inline std::optional<HeadingLine> headingLine(std::string_view line) {
  static const Regex pattern(R"(^(#{1,6})\s+(.+)$)");
  auto groups = firstMatchGroups(pattern, line);
  if (!groups) return std::nullopt;
  return HeadingLine{(*groups)[1], (*groups)[2]};
}

// Slack's heading pattern, which captures the text alone.
inline std::optional<ByteRange> slackHeadingText(std::string_view line) {
  static const Regex pattern(R"(^#{1,6}\s+(.+)$)");
  return firstGroup(pattern, line);
}

inline std::optional<TaskLine> taskLine(std::string_view line) {
  static const Regex pattern(R"(^[-*+]\s+\[([ xX])\]\s+(.+)$)");
  static const Regex boxEnd(R"(\]\s+)");
  auto groups = firstMatchGroups(pattern, line);
  if (!groups) return std::nullopt;
  return TaskLine{(*groups)[1], (*groups)[2], (*firstMatchGroups(boxEnd, line))[0].end};
}

inline std::optional<ByteRange> bulletText(std::string_view line) {
  static const Regex pattern(R"(^[-*+]\s+(.+)$)");
  return firstGroup(pattern, line);
}

inline std::optional<ByteRange> numberedText(std::string_view line) {
  static const Regex pattern(R"(^\d+\.\s+(.+)$)");
  return firstGroup(pattern, line);
}

}  // namespace wf::MarkdownConverter::reference
