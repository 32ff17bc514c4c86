#include "app/keys/inline_rewrite.h"

#include <functional>
#include <optional>
#include <utility>

#include "app/keys/markdown_scan.h"
#include "platform/base/text.h"

namespace wf::MarkdownConverter {

namespace {

constexpr std::size_t none = std::string_view::npos;

// The first position at or after a start where a test holds, for starts
// that never go back: what one search looked through is not looked
// through again, so all the searches of a pass together read the text
// once. Only positions holding one of `candidates` are tested.
template <class Test>
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view candidates, Test test)
      : text_(text), candidates_(candidates), test_(std::move(test)) {}

  std::size_t from(std::size_t start) {
    // Nothing qualifies in [start_, found_), and found_ does (or is none).
    if (searched_ && start >= start_ && start <= found_) return found_;
    std::size_t at = start < text_.size() ? text_.find_first_of(candidates_, start) : none;
    while (at != none && !test_(at)) at = text_.find_first_of(candidates_, at + 1);
    searched_ = true;
    start_ = start;
    found_ = at;
    return found_;
  }

 private:
  std::string_view text_;
  std::string_view candidates_;
  Test test_;
  bool searched_ = false;
  std::size_t start_ = 0;
  std::size_t found_ = none;
};

template <class Test>
ForwardSearch<Test> forwardSearch(std::string_view text, std::string_view candidates, Test test) {
  return ForwardSearch<Test>(text, candidates, std::move(test));
}

// The code point that ends just before `at`.
char32_t codePointBefore(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return codePointAt(text.substr(0, at), start);
}

struct Range {
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Match {
  Range whole;
  Range groups[2];
};

// "M(.+?)M" and the italic patterns alike: an opening mark, the first
// closing mark at least one character later, and no line terminator in
// between. `Opens` and `Closes` test a position; `markLength` is the width
// of a mark.
template <class Opens, class Closes>
class MarkPairs {
 public:
  MarkPairs(std::string_view text, std::string_view firstBytes, std::size_t markLength, Opens opens, Closes closes)
      : markLength_(markLength),
        openers_(text, firstBytes, std::move(opens)),
        closers_(text, firstBytes, std::move(closes)),
        terminators_(text, terminatorStarts, [text](std::size_t at) { return isTerminatorAt(text, at); }) {}

  std::optional<Match> next(std::size_t from) {
    for (std::size_t open = openers_.from(from); open != none; open = openers_.from(open + 1)) {
      std::size_t inside = open + markLength_;
      std::size_t close = closers_.from(inside + 1);
      // No closing mark after this opener: none after any later one either.
      if (close == none) return std::nullopt;
      std::size_t stop = terminators_.from(inside);
      if (stop == none || stop >= close) return Match{{open, close + markLength_}, {{inside, close}, {}}};
    }
    return std::nullopt;
  }

 private:
  std::size_t markLength_;
  ForwardSearch<Opens> openers_;
  ForwardSearch<Closes> closers_;
  ForwardSearch<std::function<bool(std::size_t)>> terminators_;
};

template <class Opens, class Closes>
MarkPairs<Opens, Closes> markPairs(std::string_view text, std::string_view firstBytes, std::size_t markLength,
                                   Opens opens, Closes closes) {
  return MarkPairs<Opens, Closes>(text, firstBytes, markLength, std::move(opens), std::move(closes));
}

// "F([^`]+)F": the fence, then everything up to the first backquote, which
// must begin the fence again.
class CodeSpans {
 public:
  CodeSpans(std::string_view text, std::string_view fence)
      : text_(text),
        fence_(fence),
        openers_(text, "`", [text, fence](std::size_t at) { return text.substr(at, fence.size()) == fence; }),
        backquotes_(text, "`", [](std::size_t) { return true; }) {}

  std::optional<Match> next(std::size_t from) {
    for (std::size_t open = openers_.from(from); open != none; open = openers_.from(open + 1)) {
      std::size_t inside = open + fence_.size();
      std::size_t close = backquotes_.from(inside);
      if (close == none) return std::nullopt;
      if (close > inside && text_.substr(close, fence_.size()) == fence_)
        return Match{{open, close + fence_.size()}, {{inside, close}, {}}};
    }
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::string_view fence_;
  ForwardSearch<std::function<bool(std::size_t)>> openers_;
  ForwardSearch<std::function<bool(std::size_t)>> backquotes_;
};

// "\[([^\]]+)\]\(([^)]+)\)" and the image's "!\[([^\]]*)\]...": the text
// runs to the first "]", which "(" must follow; the address runs to the
// first ")".
class Links {
 public:
  Links(std::string_view text, bool image)
      : text_(text),
        image_(image),
        openers_(text, image ? "!" : "[",
                 [text, image](std::size_t at) { return !image || text.substr(at, 2) == "!["; }),
        brackets_(text, "]", [](std::size_t) { return true; }),
        parentheses_(text, ")", [](std::size_t) { return true; }) {}

  std::optional<Match> next(std::size_t from) {
    const std::size_t openerLength = image_ ? 2 : 1;
    for (std::size_t open = openers_.from(from); open != none; open = openers_.from(open + 1)) {
      std::size_t label = open + openerLength;
      std::size_t bracket = brackets_.from(label);
      if (bracket == none) return std::nullopt;
      if (!image_ && bracket == label) continue;
      if (bracket + 1 >= text_.size() || text_[bracket + 1] != '(') continue;
      std::size_t address = bracket + 2;
      std::size_t close = parentheses_.from(address);
      if (close == none) return std::nullopt;
      if (close > address) return Match{{open, close + 1}, {{label, bracket}, {address, close}}};
    }
    return std::nullopt;
  }

 private:
  std::string_view text_;
  bool image_;
  ForwardSearch<std::function<bool(std::size_t)>> openers_;
  ForwardSearch<std::function<bool(std::size_t)>> brackets_;
  ForwardSearch<std::function<bool(std::size_t)>> parentheses_;
};

// Whether some byte that matters to a pass is there at all: a text without
// one is left alone without setting up the scanners.
bool mayMatch(InlineRewrite::Kind kind, std::string_view text, std::string_view mark) {
  using Kind = InlineRewrite::Kind;
  switch (kind) {
    case Kind::codeSpan:
      return text.find(mark) != none;
    case Kind::image:
      return text.find("![") != none && text.find("](") != none;
    case Kind::link:
      return text.find('[') != none && text.find("](") != none;
    case Kind::delimited: {
      std::size_t first = text.find(mark);
      return first != none && text.find(mark, first + mark.size() + 1) != none;
    }
    case Kind::underscoreItalic:
    case Kind::singleAsteriskItalic: {
      char c = kind == Kind::underscoreItalic ? '_' : '*';
      std::size_t first = text.find(c);
      return first != none && text.find(c, first + 2) != none;
    }
  }
  return false;
}

// Finds every match of one pass in turn and builds the result.
template <class Finder>
bool rewriteWith(Finder finder, InlineText& in, const std::vector<ReplacementPiece>& pieces,
                 int protectedGroup) {
  const bool tracksProtection = !in.protectedBytes.empty() || protectedGroup != 0;
  std::string out;
  std::string outProtected;
  std::size_t copied = 0;
  bool matched = false;
  auto copy = [&](std::size_t begin, std::size_t end, bool forceProtected) {
    out.append(in.text, begin, end - begin);
    if (!tracksProtection) return;
    if (forceProtected)
      outProtected.append(end - begin, '\1');
    else if (in.protectedBytes.empty())
      outProtected.append(end - begin, '\0');
    else
      outProtected.append(in.protectedBytes, begin, end - begin);
  };
  while (auto match = finder.next(copied)) {
    if (!matched) {
      out.reserve(in.text.size() + in.text.size() / 4 + 32);
      matched = true;
    }
    copy(copied, match->whole.begin, false);
    for (const auto& [literal, group] : pieces) {
      if (group == 0) {
        out += literal;
        if (tracksProtection) outProtected.append(literal.size(), '\0');
      } else {
        const Range& range = match->groups[group - 1];
        copy(range.begin, range.end, group == protectedGroup);
      }
    }
    copied = match->whole.end;
  }
  if (!matched) return false;
  copy(copied, in.text.size(), false);
  in.text = std::move(out);
  in.protectedBytes = std::move(outProtected);
  return true;
}

}  // namespace

InlineRewrite::InlineRewrite(Kind kind, std::string_view mark, std::string_view replacementTemplate,
                             int protectedGroup)
    : kind_(kind),
      mark_(mark),
      pieces_(parseReplacementTemplate(replacementTemplate, kind == Kind::image || kind == Kind::link ? 2 : 1,
                                       "this inline pass")),
      protectedGroup_(protectedGroup) {}

bool InlineRewrite::apply(InlineText& in) const {
  std::string_view text = in.text;
  if (!mayMatch(kind_, text, mark_)) return false;
  const auto& pieces = pieces_;

  // A mark counts only where none of its bytes is protected.
  auto unprotected = [&in](std::size_t at, std::size_t length) {
    if (in.protectedBytes.empty()) return true;
    for (std::size_t i = at; i < at + length; ++i)
      if (in.isProtected(i)) return false;
    return true;
  };
  switch (kind_) {
    case Kind::codeSpan:
      return rewriteWith(CodeSpans(text, mark_), in, pieces, protectedGroup_);
    case Kind::image:
    case Kind::link:
      return rewriteWith(Links(text, kind_ == Kind::image), in, pieces, protectedGroup_);
    case Kind::delimited: {
      std::string_view mark = mark_;
      auto isMark = [text, mark, unprotected](std::size_t at) {
        return text.substr(at, mark.size()) == mark && unprotected(at, mark.size());
      };
      return rewriteWith(markPairs(text, mark.substr(0, 1), mark.size(), isMark, isMark), in, pieces,
                         protectedGroup_);
    }
    case Kind::underscoreItalic: {
      // After white space or at the start; before white space, one of
      // ".,!?;:" or the end (every line terminator is white space, so "$"
      // before a final one needs nothing of its own).
      auto opens = [text, unprotected](std::size_t at) {
        return text[at] == '_' && unprotected(at, 1) && (at == 0 || isWhiteSpace(codePointBefore(text, at)));
      };
      auto closes = [text, unprotected](std::size_t at) {
        if (text[at] != '_' || !unprotected(at, 1)) return false;
        if (at + 1 == text.size()) return true;
        char32_t after = codePointAt(text, at + 1);
        return isWhiteSpace(after) || std::u32string_view(U".,!?;:").find(after) != std::u32string_view::npos;
      };
      return rewriteWith(markPairs(text, "_", 1, opens, closes), in, pieces, protectedGroup_);
    }
    case Kind::singleAsteriskItalic: {
      auto isStar = [text, unprotected](std::size_t at) { return text[at] == '*' && unprotected(at, 1); };
      auto alone = [text, isStar](std::size_t at) {
        return isStar(at) && (at == 0 || !isStar(at - 1)) && (at + 1 == text.size() || !isStar(at + 1));
      };
      return rewriteWith(markPairs(text, "*", 1, alone, alone), in, pieces, protectedGroup_);
    }
  }
  return false;
}

}  // namespace wf::MarkdownConverter
