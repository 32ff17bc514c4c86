#include "app/keys/html_to_rtf.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/keys/rtf_writer.h"
#include "platform/base/hex_digit.h"
#include "platform/base/text.h"

namespace wf {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// HTML's white space, the only kind it collapses.
bool isHTMLSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The position of `needle` (lower-case ASCII) in `text` from `from`,
// ignoring ASCII case.
std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    bool equal = true;
    for (std::size_t k = 0; k < needle.size() && equal; ++k) equal = asciiLower(text[i + k]) == needle[k];
    if (equal) return i;
  }
  return std::string_view::npos;
}

// Character references: the named ones HTML escaping produces, and numeric
// ones. Anything else stays as written.
std::string decodeEntities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    std::size_t semicolon = text.find(';', i + 1);
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += text[i++];
      continue;
    }
    std::string_view name = text.substr(i + 1, semicolon - i - 1);
    std::optional<char32_t> decoded;
    if (name == "amp") {
      decoded = U'&';
    } else if (name == "lt") {
      decoded = U'<';
    } else if (name == "gt") {
      decoded = U'>';
    } else if (name == "quot") {
      decoded = U'"';
    } else if (name == "apos") {
      decoded = U'\'';
    } else if (name == "nbsp") {
      decoded = U'\u00A0';
    } else if (name.size() >= 2 && name[0] == '#') {
      bool hex = name[1] == 'x' || name[1] == 'X';
      std::string_view digits = name.substr(hex ? 2 : 1);
      char32_t value = 0;
      bool valid = !digits.empty() && digits.size() <= (hex ? 6u : 7u);
      for (char c : digits) {
        if (!valid) break;
        const int digit = hex ? hexDigitValue(c) : isAsciiDigit(c) ? c - '0' : -1;
        valid = digit >= 0;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      }
      if (valid) {
        bool scalar = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        decoded = scalar ? value : U'\uFFFD';
      }
    }
    if (!decoded) {
      out += text[i++];
      continue;
    }
    appendUtf8(out, *decoded);
    i = semicolon + 1;
  }
  return out;
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
  std::vector<std::pair<std::string, std::string>> attributes;  // names lower case, values decoded

  const std::string* attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
      if (key == attributeName) return &value;
    return nullptr;
  }
};

// Reads the tag that starts at `start` ("<" followed by a letter, or "</"
// and a letter). Returns the position after its ">", or none when the text
// ends inside the tag (such a tag is dropped, as browsers do).
std::optional<std::size_t> readTag(std::string_view html, std::size_t start, Tag& tag) {
  std::size_t i = start + 1;
  tag = Tag{};
  if (html[i] == '/') {
    tag.closing = true;
    ++i;
  }
  while (i < html.size() && !isHTMLSpace(html[i]) && html[i] != '/' && html[i] != '>') {
    tag.name += asciiLower(html[i++]);
  }
  while (true) {
    while (i < html.size() && (isHTMLSpace(html[i]) || html[i] == '/')) ++i;
    if (i >= html.size()) return std::nullopt;
    if (html[i] == '>') return i + 1;
    std::string name;
    do {
      name += asciiLower(html[i++]);
    } while (i < html.size() && !isHTMLSpace(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=');
    while (i < html.size() && isHTMLSpace(html[i])) ++i;
    std::string value;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && isHTMLSpace(html[i])) ++i;
      if (i >= html.size()) return std::nullopt;
      if (html[i] == '"' || html[i] == '\'') {
        std::size_t close = html.find(html[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        value = decodeEntities(html.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        std::size_t begin = i;
        while (i < html.size() && !isHTMLSpace(html[i]) && html[i] != '>') ++i;
        value = decodeEntities(html.substr(begin, i - begin));
      }
    }
    tag.attributes.emplace_back(std::move(name), std::move(value));
  }
}

int headingHalfPoints(int level) {
  switch (level) {
    case 1:
      return 48;
    case 2:
      return 39;
    case 3:
      return 33;
    default:
      return 28;
  }
}

constexpr int listIndent = 360;
constexpr int quoteIndent = 280;

class HTMLToRTF {
 public:
  // RTF spells formatting out run by run; it comes to about three times
  // the HTML's body.
  explicit HTMLToRTF(std::size_t htmlSize) : writer_(htmlSize * 3) {}

  std::string convert(std::string_view html);

 private:
  void handleText(std::string_view text);
  void handleTag(const Tag& tag);
  void writeCollapsed(std::string_view text);
  void writePreformatted(std::string_view text);
  void writeWord(std::string_view word);
  void startParagraphIfNeeded();
  void flushLineBreaks();
  void endBlock();
  RtfCharacterFormat characterFormat() const;
  RtfParagraphFormat paragraphFormat() const;

  // Counters rather than flags, so that misnested or unbalanced tags never
  // leave a format on for the rest of the document.
  static void adjust(int& counter, bool open) { counter = open ? counter + 1 : std::max(counter - 1, 0); }

  RtfWriter writer_;
  int bold_ = 0;
  int italic_ = 0;
  int strike_ = 0;
  int code_ = 0;
  int preDepth_ = 0;
  int headingLevel_ = 0;
  bool quote_ = false;
  bool headerCell_ = false;

  struct List {
    bool ordered = false;
    int count = 0;
  };
  std::vector<List> lists_;
  bool inListItem_ = false;
  std::size_t itemDepth_ = 0;
  std::optional<std::string> pendingMarker_;

  // Collapsing white space: a space is written only between words of one
  // line; <br> breaks wait for the next word (a trailing one shows nothing).
  bool lineHasContent_ = false;
  bool pendingSpace_ = false;
  // A collapsed space keeps the format of the text it came from.
  RtfCharacterFormat pendingSpaceFormat_;
  int pendingLineBreaks_ = 0;
  // Inside pre: the line feed right after the opening tag is not content,
  // and the last one before the closing tag shows nothing.
  bool preAtStart_ = false;
};

RtfCharacterFormat HTMLToRTF::characterFormat() const {
  RtfCharacterFormat format;
  format.bold = bold_ > 0 || headerCell_ || headingLevel_ > 0;
  format.italic = italic_ > 0;
  format.strike = strike_ > 0;
  format.monospace = code_ > 0 || preDepth_ > 0;
  if (headingLevel_ > 0) {
    format.halfPoints = headingHalfPoints(headingLevel_);
  } else if (format.monospace) {
    format.halfPoints = 25;
  }
  if (writer_.inHyperlink()) {
    format.underline = true;
    format.colour = RtfCharacterFormat::Colour::link;
  } else if (quote_) {
    format.colour = RtfCharacterFormat::Colour::quote;
  }
  return format;
}

RtfParagraphFormat HTMLToRTF::paragraphFormat() const {
  RtfParagraphFormat format;
  format.spaceAfter = 80;
  if (headingLevel_ > 0) {
    format.spaceBefore = 120;
    format.spaceAfter = 60;
  }
  if (inListItem_) {
    format.leftIndent = listIndent * static_cast<int>(std::min<std::size_t>(itemDepth_, 10));
    format.spaceAfter = 40;
    if (pendingMarker_) {
      format.firstLineIndent = -listIndent;
      format.tabStop = format.leftIndent;
    }
  }
  if (quote_) format.leftIndent += quoteIndent;
  return format;
}

void HTMLToRTF::startParagraphIfNeeded() {
  if (writer_.inTable() || writer_.inParagraph()) return;
  writer_.beginParagraph(paragraphFormat());
  if (pendingMarker_) {
    RtfCharacterFormat plain;
    writer_.text(*pendingMarker_ + "\t", plain);
    pendingMarker_.reset();
  }
}

void HTMLToRTF::flushLineBreaks() {
  for (; pendingLineBreaks_ > 0; --pendingLineBreaks_) writer_.lineBreak();
}

void HTMLToRTF::endBlock() {
  if (writer_.inCell()) {
    // A cell is one paragraph: later blocks in it start on a new line.
    if (lineHasContent_ || pendingLineBreaks_ > 0) pendingLineBreaks_ = std::max(pendingLineBreaks_, 1);
  } else {
    for (int i = 1; i < pendingLineBreaks_; ++i) writer_.lineBreak();
    pendingLineBreaks_ = 0;
    writer_.endParagraph();
  }
  lineHasContent_ = false;
  pendingSpace_ = false;
}

void HTMLToRTF::writeWord(std::string_view word) {
  startParagraphIfNeeded();
  if (pendingLineBreaks_ > 0) {
    flushLineBreaks();
    pendingSpace_ = false;
  }
  if (pendingSpace_) writer_.text(" ", pendingSpaceFormat_);
  pendingSpace_ = false;
  writer_.text(word, characterFormat());
  lineHasContent_ = true;
}

void HTMLToRTF::writeCollapsed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (isHTMLSpace(text[i])) {
      if (lineHasContent_ && !pendingSpace_) {
        pendingSpace_ = true;
        pendingSpaceFormat_ = characterFormat();
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !isHTMLSpace(text[end])) ++end;
    writeWord(text.substr(i, end - i));
    i = end;
  }
}

void HTMLToRTF::writePreformatted(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      // CR LF, CR and LF are each one line break.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      if (preAtStart_) {
        preAtStart_ = false;
      } else {
        ++pendingLineBreaks_;
      }
      continue;
    }
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    preAtStart_ = false;
    startParagraphIfNeeded();
    flushLineBreaks();
    writer_.text(text.substr(i, end - i), characterFormat());
    lineHasContent_ = true;
    i = end;
  }
}

void HTMLToRTF::handleText(std::string_view raw) {
  if (raw.empty()) return;
  std::string text = decodeEntities(raw);
  if (preDepth_ > 0) {
    writePreformatted(text);
  } else {
    writeCollapsed(text);
  }
}

void HTMLToRTF::handleTag(const Tag& tag) {
  const std::string& name = tag.name;
  bool open = !tag.closing;
  if (name == "p") {
    endBlock();
    quote_ = open && tag.attribute("style") != nullptr;
  } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
    endBlock();
    headingLevel_ = open ? name[1] - '0' : 0;
  } else if (name == "strong" || name == "b") {
    adjust(bold_, open);
  } else if (name == "em" || name == "i") {
    adjust(italic_, open);
  } else if (name == "del" || name == "s" || name == "strike") {
    adjust(strike_, open);
  } else if (name == "code") {
    adjust(code_, open);
  } else if (name == "pre") {
    endBlock();
    adjust(preDepth_, open);
    preAtStart_ = open;
  } else if (name == "ul" || name == "ol") {
    endBlock();
    if (open) {
      lists_.push_back({name == "ol", 0});
    } else if (!lists_.empty()) {
      lists_.pop_back();
    }
    inListItem_ = false;
    pendingMarker_.reset();
  } else if (name == "li") {
    if (!open && pendingMarker_) startParagraphIfNeeded();  // an empty item still shows its marker
    endBlock();
    pendingMarker_.reset();
    inListItem_ = open;
    if (open) {
      itemDepth_ = std::max<std::size_t>(lists_.size(), 1);
      int number = lists_.empty() ? 1 : ++lists_.back().count;
      const std::string* style = tag.attribute("style");
      bool unmarked = style != nullptr && style->find("list-style:none") != std::string::npos;
      if (!unmarked) pendingMarker_ = (!lists_.empty() && lists_.back().ordered) ? std::to_string(number) + "." : "\u2022";
    }
  } else if (name == "br") {
    if (!open) return;
    if (preDepth_ > 0) {
      writePreformatted("\n");
    } else if (writer_.inCell() || writer_.inParagraph()) {
      ++pendingLineBreaks_;
      lineHasContent_ = false;
      pendingSpace_ = false;
    } else if (!writer_.inTable()) {
      // A break between blocks is an empty line of its own.
      writer_.beginParagraph(paragraphFormat());
      writer_.endParagraph();
    }
  } else if (name == "hr") {
    if (!open || writer_.inTable()) return;
    endBlock();
    RtfParagraphFormat rule;
    rule.bottomRule = true;
    rule.spaceAfter = 120;
    writer_.beginParagraph(rule);
    writer_.endParagraph();
  } else if (name == "a") {
    if (open) {
      const std::string* address = tag.attribute("href");
      if (address == nullptr) return;
      startParagraphIfNeeded();
      if (pendingLineBreaks_ > 0 || pendingSpace_) writeWord("");
      writer_.beginHyperlink(*address);
    } else {
      writer_.endHyperlink();
    }
  } else if (name == "img") {
    const std::string* alt = tag.attribute("alt");
    if (open && alt != nullptr) writeCollapsed(*alt);
  } else if (name == "table") {
    endBlock();
    if (open) {
      writer_.beginTable();
    } else {
      writer_.endTable();
    }
  } else if (name == "tr") {
    if (!writer_.inTable()) endBlock();
    if (open) {
      writer_.beginRow();
    } else {
      writer_.endRow();
    }
    lineHasContent_ = false;
    pendingSpace_ = false;
    pendingLineBreaks_ = 0;
  } else if (name == "td" || name == "th") {
    if (!writer_.inTable()) endBlock();
    if (open) {
      writer_.beginCell();
    } else {
      writer_.endCell();
    }
    headerCell_ = open && name == "th";
    lineHasContent_ = false;
    pendingSpace_ = false;
    pendingLineBreaks_ = 0;
  }
}

std::string HTMLToRTF::convert(std::string_view html) {
  std::size_t i = 0;
  Tag tag;
  while (i < html.size()) {
    std::size_t lt = html.find('<', i);
    handleText(html.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i));
    if (lt == std::string_view::npos) break;
    i = lt;
    char next = lt + 1 < html.size() ? html[lt + 1] : '\0';
    char afterSlash = lt + 2 < html.size() ? html[lt + 2] : '\0';
    if (isAsciiLetter(next) || (next == '/' && isAsciiLetter(afterSlash))) {
      auto end = readTag(html, lt, tag);
      if (!end) break;
      i = *end;
      if (!tag.closing && (tag.name == "head" || tag.name == "style" || tag.name == "script" || tag.name == "title")) {
        // Raw content that is never shown: skip to the matching end tag.
        std::size_t close = findIgnoringCase(html, "</" + tag.name, i);
        i = close == std::string_view::npos ? html.size() : close;
        continue;
      }
      handleTag(tag);
    } else if (next == '!') {
      bool comment = html.substr(lt, 4) == "<!--";
      std::size_t close = comment ? html.find("-->", lt + 4) : html.find('>', lt + 2);
      i = close == std::string_view::npos ? html.size() : close + (comment ? 3 : 1);
    } else {
      handleText("<");
      i = lt + 1;
    }
  }
  endBlock();
  return writer_.finish();
}

}  // namespace

std::string convertHTMLToRTF(std::string_view html) { return HTMLToRTF(html.size()).convert(html); }

}  // namespace wf
