#pragma once
// One "replace every match" pass of the Markdown converters: a pattern
// compiled once, a fixed template whose "$n" stand for capture groups, and
// a cheap necessary condition that spares the matcher on texts it cannot
// match. Works on the UTF-8 text in place of converting it to UTF-16 and
// back, and builds the result only when something matched; matches are
// found and replaced exactly as Regex::replacingAll would (from left to
// right, each search starting after the previous match).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/regex.h"

namespace wf {

// A piece of a replacement template: literal text, or capture group
// `group` (1 to 9) for a "$n"; a literal has group 0.
struct ReplacementPiece {
  std::string literal;
  int group = 0;
};

// Splits a template of literal text and "$1" to "$9" (no other escapes).
// A "$n" beyond `groupCount` is a programming error: std::invalid_argument
// naming `owner`.
std::vector<ReplacementPiece> parseReplacementTemplate(std::string_view replacementTemplate, std::size_t groupCount,
                                                       std::string_view owner);

class PatternRewrite {
 public:
  using Condition = bool (*)(std::string_view);

  // `replacementTemplate` holds literal text and "$1" to "$9"; no other
  // escapes. `mayMatch` must hold for every text the pattern matches.
  PatternRewrite(std::string_view pattern, std::string_view replacementTemplate, Condition mayMatch);

  // Replaces every match in `text`; false when nothing matched.
  bool rewrite(std::string& text) const;

 private:
  Regex pattern_;
  std::vector<ReplacementPiece> pieces_;
  Condition mayMatch_;
};

}  // namespace wf
