#pragma once
// One "replace every match" pass of the Markdown converters' inline marks,
// found by a scanner rather than a regular expression. Each kind finds the
// matches its pattern (named below, in ICU's syntax) finds: the leftmost
// first, each search starting where the previous match ended, lazy "(.+?)"
// taking the first closing mark that qualifies, "." never crossing a line
// terminator. A backtracking matcher runs to the end of the line again for
// every opening mark without a closing one, so one long line of them froze
// the paste for seconds; a scanner remembers how far it has looked, and
// every pass is linear in the length of the text.
//
// Bytes of a code span's text and of a link's address can be protected:
// the emphasis kinds take no mark from a protected byte (it still counts as
// an ordinary character inside an emphasis), so an address such as
// ".../__init__" keeps its underscores.
//
// Pure; safe on any thread.
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/pattern_rewrite.h"

namespace wf::MarkdownConverter {

// A text during the passes, with the bytes no emphasis may take a mark from.
struct InlineText {
  std::string text;
  // Non-zero for each protected byte of `text`; empty while none is.
  std::string protectedBytes;

  bool isProtected(std::size_t index) const { return !protectedBytes.empty() && protectedBytes[index] != 0; }
};

class InlineRewrite {
 public:
  enum class Kind {
    // "F([^`]+)F" for the fence `mark`, "``" or "`".
    codeSpan,
    // "!\[([^\]]*)\]\(([^)]+)\)"
    image,
    // "\[([^\]]+)\]\(([^)]+)\)"
    link,
    // "M(.+?)M" for `mark` M taken literally ("***", "__", "~~", "*"...).
    delimited,
    // "(?<=\s|^)_(.+?)_(?=\s|$|[.,!?;:])"
    underscoreItalic,
    // "(?<!\*)\*(?!\*)(.+?)(?<!\*)\*(?!\*)": single asterisks only.
    singleAsteriskItalic,
  };

  // `replacementTemplate` holds literal text and "$1", "$2" for the groups
  // (the text between the marks; for images and links the text, then the
  // address). With `protectedGroup` (1 or 2) the bytes of that group are
  // protected in the result.
  InlineRewrite(Kind kind, std::string_view mark, std::string_view replacementTemplate, int protectedGroup = 0);

  // Replaces every match; false when nothing matched.
  bool apply(InlineText& text) const;

 private:
  Kind kind_;
  std::string mark_;
  std::vector<ReplacementPiece> pieces_;
  int protectedGroup_;
};

}  // namespace wf::MarkdownConverter
