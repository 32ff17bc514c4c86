#include "app/keys/slack_markup.h"

#include <array>

#include "app/keys/markdown_scan.h"
#include "app/keys/pattern_rewrite.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {

namespace {

// Stands for bold while the passes run, so that the italic pass, which
// turns single asterisks into underscores, cannot mistake a bold mark for
// an italic one. Replaced by "*" at the end.
constexpr std::string_view boldMarker = "\x01";

const std::array<PatternRewrite, 7>& slackPasses() {
  static const std::array<PatternRewrite, 7> passes = {{
      {R"(\*\*\*(.+?)\*\*\*)", "\x01_$1_\x01", [](std::string_view s) { return hasDelimitedPair(s, "***"); }},
      {R"(___(.+?)___)", "\x01_$1_\x01", [](std::string_view s) { return hasDelimitedPair(s, "___"); }},
      {R"(\*\*(.+?)\*\*)", "\x01$1\x01", [](std::string_view s) { return hasDelimitedPair(s, "**"); }},
      {R"(__(.+?)__)", "\x01$1\x01", [](std::string_view s) { return hasDelimitedPair(s, "__"); }},
      {R"((?<!\*)\*(?!\*)(.+?)(?<!\*)\*(?!\*))", "_$1_", [](std::string_view s) { return hasDelimitedPair(s, "*"); }},
      {R"(~~(.+?)~~)", "~$1~", [](std::string_view s) { return hasDelimitedPair(s, "~~"); }},
      {R"(\[([^\]]+)\]\(([^)]+)\))", "<$2|$1>", [](std::string_view s) { return mayHoldLink(s, "["); }},
  }};
  return passes;
}

const Regex& headingPattern() {
  static const Regex pattern(R"(^#{1,6}\s+(.+)$)");
  return pattern;
}

}  // namespace

std::string convertMarkdownToSlack(std::string_view markdown) {
  std::string text(markdown);
  for (const auto& pass : slackPasses()) pass.rewrite(text);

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
  if (result.find(boldMarker) == std::string::npos) return result;
  return replacingAll(result, boldMarker, "*");
}

std::string convertHeadingToSlack(std::string_view line, std::string_view marker) {
  if (!line.starts_with('#') || !headingPattern().hasMatch(line)) return std::string(line);
  std::string_view text = trimSpacesAndTabsQuickly(line.substr(line.find_first_not_of('#')));
  std::string heading = "*";
  heading += marker.empty() ? std::string(text) : replacingAll(text, marker, "");
  heading += '*';
  return heading;
}

}  // namespace wf::MarkdownConverter
