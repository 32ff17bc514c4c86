#include "app/keys/pattern_rewrite.h"

#include <stdexcept>
#include <utility>

namespace wf {

std::vector<ReplacementPiece> parseReplacementTemplate(std::string_view replacementTemplate, std::size_t groupCount,
                                                       std::string_view owner) {
  std::vector<ReplacementPiece> pieces;
  std::string literal;
  for (std::size_t i = 0; i < replacementTemplate.size(); ++i) {
    char c = replacementTemplate[i];
    if (c == '$' && i + 1 < replacementTemplate.size() && replacementTemplate[i + 1] >= '1' &&
        replacementTemplate[i + 1] <= '9') {
      int group = replacementTemplate[++i] - '0';
      if (static_cast<std::size_t>(group) > groupCount) {
        throw std::invalid_argument("Template \"" + std::string(replacementTemplate) + "\" names a group that " +
                                    std::string(owner) + " does not have");
      }
      if (!literal.empty()) pieces.push_back({std::exchange(literal, {}), 0});
      pieces.push_back({{}, group});
    } else {
      literal += c;
    }
  }
  if (!literal.empty()) pieces.push_back({std::move(literal), 0});
  return pieces;
}

PatternRewrite::PatternRewrite(std::string_view pattern, std::string_view replacementTemplate, Condition mayMatch)
    : pattern_(pattern),
      pieces_(parseReplacementTemplate(replacementTemplate, pattern_.captureGroupCount(),
                                       "\"" + std::string(pattern) + "\"")),
      mayMatch_(mayMatch) {}

bool PatternRewrite::rewrite(std::string& text) const {
  if (mayMatch_ != nullptr && !mayMatch_(text)) return false;
  std::string out;
  std::size_t copied = 0;
  bool matched = false;
  pattern_.forEachMatch(text, [&](const RegexMatchView& match) {
    if (!matched) {
      out.reserve(text.size() + text.size() / 4 + 32);
      matched = true;
    }
    ByteRange range = match.range();
    out.append(text, copied, range.begin - copied);
    for (const auto& piece : pieces_) {
      if (piece.group == 0) {
        out += piece.literal;
      } else if (auto group = match.group(static_cast<std::size_t>(piece.group))) {
        out += *group;
      }
    }
    copied = range.end;
  });
  if (!matched) return false;
  out.append(text, copied, std::string::npos);
  text = std::move(out);
  return true;
}

}  // namespace wf
