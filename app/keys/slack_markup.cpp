#include "app/keys/slack_markup.h"

#include <array>

#include "app/keys/inline_rewrite.h"
#include "app/keys/markdown_line_patterns.h"
#include "app/keys/markdown_scan.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {

namespace {

// Stands for bold while the passes run, so that the italic pass, which
// turns single asterisks into underscores, cannot mistake a bold mark for
// an italic one; replaced by "*" at the end. It is "\x01\x03", and while
// the passes run every U+0001 of the text itself is written "\x01\x02", so
// the text can never hold the marker and keeps its own U+0001.
constexpr std::string_view boldMarker = "\x01\x03";
constexpr std::string_view ownControl = "\x01\x02";

const std::array<InlineRewrite, 7>& slackPasses() {
  using Kind = InlineRewrite::Kind;
  static const std::array<InlineRewrite, 7> passes = {{
      {Kind::delimited, "***", "\x01\x03_$1_\x01\x03"},
      {Kind::delimited, "___", "\x01\x03_$1_\x01\x03"},
      {Kind::delimited, "**", "\x01\x03$1\x01\x03"},
      {Kind::delimited, "__", "\x01\x03$1\x01\x03"},
      {Kind::singleAsteriskItalic, "*", "_$1_"},
      {Kind::delimited, "~~", "~$1~"},
      {Kind::link, "", "<$2|$1>"},
  }};
  return passes;
}

}  // namespace

std::string convertMarkdownToSlack(std::string_view markdown) {
  InlineText passing{replacingAll(markdown, "\x01", ownControl), {}};
  for (const auto& pass : slackPasses()) pass.apply(passing);
  const std::string& text = passing.text;

  std::string result;
  result.reserve(text.size());
  std::string_view rest = text;
  while (true) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.starts_with('#')) {
      result += convertHeadingToSlack(line, boldMarker);
    } else {
      result += line;
    }
    if (end == std::string_view::npos) break;
    result += '\n';
    rest.remove_prefix(end + 1);
  }
  if (result.find('\x01') == std::string::npos) return result;
  // Every U+0001 now begins the marker or an escaped U+0001 of the text.
  std::string restored;
  restored.reserve(result.size());
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (result[i] != '\x01') {
      restored += result[i];
    } else {
      restored += result.compare(i, boldMarker.size(), boldMarker) == 0 ? '*' : '\x01';
      ++i;
    }
  }
  return restored;
}

std::string convertHeadingToSlack(std::string_view line, std::string_view marker) {
  if (!matchHeadingLine(line)) return std::string(line);
  std::string_view text = trimSpacesAndTabsQuickly(line.substr(line.find_first_not_of('#')));
  std::string heading = "*";
  heading += marker.empty() ? std::string(text) : replacingAll(text, marker, "");
  heading += '*';
  return heading;
}

}  // namespace wf::MarkdownConverter
