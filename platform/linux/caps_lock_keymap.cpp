/*
 * Edits a keymap as text, without interpreting more of it than the edit needs. sectionBody finds
 * the key codes and the symbols, statements cuts a section at its semicolons, and remapped copies
 * the text from one edited statement to the next, so other statements come through byte for byte.
 * Positions are offsets into the whole keymap. sectionBody and statements both step with
 * skipToken, so they agree on where strings and comments lie.
 */
#include "platform/linux/caps_lock_keymap.h"

#include <cctype>
#include <optional>
#include <vector>

namespace wf {
namespace {

// A keymap is a tree of sections and statements; this reader knows just
// enough of its syntax (strings, comments, braces, semicolons) to find
// statements, never to misread a brace or semicolon inside a string.

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The position after the string, comment or single character at `i`.
std::size_t skipToken(std::string_view text, std::size_t i) {
  // Needs `i` inside the text, and moves on by at least one character, so the loops that call it
  // come to an end. A string or comment that is never closed runs to the end of the text.
  if (text[i] == '"') {
    for (++i; i < text.size(); ++i) {
      if (text[i] == '\\') {
        // Steps over the escaped character, so \" does not end the string.
        ++i;
      } else if (text[i] == '"') {
        return i + 1;
      }
    }
    return text.size();
  }
  if (text.substr(i, 2) == "//" || text[i] == '#') {
    auto end = text.find('\n', i);
    return end == std::string_view::npos ? text.size() : end + 1;
  }
  if (text.substr(i, 2) == "/*") {
    auto end = text.find("*/", i + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
  }
  return i + 1;
}

bool isCode(std::string_view text, std::size_t i) {
  return text[i] != '"' && text.substr(i, 2) != "//" && text[i] != '#' && text.substr(i, 2) != "/*";
}

struct Range {
  std::size_t begin;  // just after the opening brace
  std::size_t end;    // at the closing brace
};

// The body of the first section of `kind` (for example "xkb_symbols").
std::optional<Range> sectionBody(std::string_view text, std::string_view kind) {
  for (std::size_t i = 0; i < text.size();) {
    if (!isCode(text, i)) {
      i = skipToken(text, i);
      continue;
    }
    // Only a whole word counts: neither the character before it nor the one after may belong to a
    // longer name.
    const bool wordStart = i == 0 || !isWordChar(text[i - 1]);
    if (wordStart && text.substr(i, kind.size()) == kind &&
        (i + kind.size() == text.size() || !isWordChar(text[i + kind.size()]))) {
      // Between the word and its brace stands the section's name, a string such as
      // "pc+us+inet(evdev)"; skipToken passes it whole, so a brace in it would not be taken for
      // the opening one.
      std::size_t j = i + kind.size();
      while (j < text.size() && text[j] != '{') j = skipToken(text, j);
      if (j == text.size()) return std::nullopt;
      // The opening brace is already behind us, hence 1; the brace that brings this to 0 is the
      // section's own.
      int depth = 1;
      const std::size_t begin = j + 1;
      for (j = begin; j < text.size();) {
        if (isCode(text, j)) {
          if (text[j] == '{') ++depth;
          if (text[j] == '}' && --depth == 0) return Range{begin, j};
        }
        j = skipToken(text, j);
      }
      // A section that never closes counts as absent, so a keymap cut off halfway is refused and
      // not edited.
      return std::nullopt;
    }
    i = skipToken(text, i);
  }
  return std::nullopt;
}

struct Statement {
  std::size_t begin;
  std::size_t end;  // just after its semicolon
};

// A semicolon ends a statement only outside inner braces, so a key with its whole { ... } block is
// one statement. Space and comments before a statement belong to none, which is why the edit keeps
// the comments. A last piece without a semicolon runs to the end of the body.
std::vector<Statement> statements(std::string_view text, Range body) {
  std::vector<Statement> result;
  std::size_t i = body.begin;
  while (i < body.end) {
    while (i < body.end && (isSpace(text[i]) || !isCode(text, i))) i = isSpace(text[i]) ? i + 1 : skipToken(text, i);
    if (i >= body.end) break;
    const std::size_t begin = i;
    int depth = 0;
    while (i < body.end) {
      if (isCode(text, i)) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}') --depth;
        if (text[i] == ';' && depth == 0) {
          ++i;
          break;
        }
      }
      i = skipToken(text, i);
    }
    result.push_back({begin, i});
  }
  return result;
}

std::string withoutSpace(std::string_view text) {
  std::string result;
  for (char c : text)
    if (!isSpace(c)) result += c;
  return result;
}

// Spaces are dropped before comparing, so "key   <CAPS>" and "key<CAPS>" are alike. An empty
// `second` asks for the first word alone.
bool startsWithWords(std::string_view statement, std::string_view first, std::string_view second) {
  std::string compact = withoutSpace(statement);
  std::string prefix = std::string(first) + std::string(second);
  if (compact.rfind(prefix, 0) != 0) return false;
  // "key <CAPS>" and not "key <CAPSX>": the name ends with its bracket.
  return second.empty() || second.back() == '>' || (compact.size() > prefix.size() && !isWordChar(compact[prefix.size()]));
}

bool isCapsKeyStatement(std::string_view statement) {
  // The word is checked in the text as written, because without its spaces "key <CAPS>" no longer
  // shows where the word ended.
  return statement.substr(0, 3) == "key" && statement.size() > 3 && !isWordChar(statement[3]) &&
         startsWithWords(statement, "key", "<CAPS>");
}

// "modifier_map Lock { <CAPS>, <FOO> };" without <CAPS>; empty when no key
// is left.
std::string modifierMapWithoutCaps(std::string_view statement) {
  // For "modifier_map Control { <CAPS>, <LCTL> };" the kept list is <LCTL>, and the result is
  // "modifier_map Control { <LCTL> };".
  auto open = statement.find('{');
  auto close = statement.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::string(statement);
  std::vector<std::string> kept;
  std::string_view list = statement.substr(open + 1, close - open - 1);
  std::size_t start = 0;
  bool removed = false;
  while (start <= list.size()) {
    auto comma = list.find(',', start);
    std::string item = withoutSpace(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (item == "<CAPS>") {
      removed = true;
    } else if (!item.empty()) {
      kept.push_back(item);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // A list that never had the key goes back as it was, with its own spacing; only a changed list
  // is written anew.
  if (!removed) return std::string(statement);
  if (kept.empty()) return {};
  std::string result(statement.substr(0, open + 1));
  for (std::size_t k = 0; k < kept.size(); ++k) result += (k ? ", " : " ") + kept[k];
  result += " ";
  result += statement.substr(close);
  return result;
}

bool definesCapsKeycode(std::string_view text, Range body) {
  for (const auto& s : statements(text, body)) {
    std::string compact = withoutSpace(text.substr(s.begin, s.end - s.begin));
    // The key may have a code of its own ("<CAPS> = 66;") or be another name for a key that has
    // one.
    if (compact.rfind("<CAPS>=", 0) == 0 || compact.rfind("alias<CAPS>=", 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::expected<std::string, CapsLockRemapError> CapsLockKeymap::remapped(std::string_view keymap) {
  auto keycodes = sectionBody(keymap, "xkb_keycodes");
  auto symbols = sectionBody(keymap, "xkb_symbols");
  if (!keycodes || !symbols) return std::unexpected(CapsLockRemapError{"The keymap has no key codes or no symbols"});
  if (!definesCapsKeycode(keymap, *keycodes))
    return std::unexpected(CapsLockRemapError{"The keymap has no Caps Lock key"});

  std::string result(keymap.substr(0, symbols->begin));
  // Everything before `copied` is already in the result or was dropped on purpose; each edit first
  // appends the untouched text up to its statement, then moves this past it.
  std::size_t copied = symbols->begin;
  bool keyReplaced = false;
  for (const auto& s : statements(keymap, *symbols)) {
    std::string_view statement = keymap.substr(s.begin, s.end - s.begin);
    std::string replacement;
    if (isCapsKeyStatement(statement)) {
      // The first statement for the key becomes ours and later ones are removed, so none can give
      // the key another meaning again.
      replacement = keyReplaced ? std::string() : std::string(capsSendsF18);
      keyReplaced = true;
    } else if (startsWithWords(statement, "modifier_map", "")) {
      replacement = modifierMapWithoutCaps(statement);
    } else {
      continue;
    }
    result.append(keymap.substr(copied, s.begin - copied));
    copied = s.end;
    if (replacement.empty()) {
      // The statement goes with its line.
      while (!result.empty() && (result.back() == ' ' || result.back() == '\t')) result.pop_back();
      if (copied < keymap.size() && keymap[copied] == '\n') ++copied;
      continue;
    }
    result += replacement;
  }
  result.append(keymap.substr(copied, symbols->end - copied));
  // The key has a code but no symbols: the statement goes last in the section, just before the
  // closing brace.
  if (!keyReplaced) {
    result += "    ";
    result += capsSendsF18;
    result += "\n";
  }
  result.append(keymap.substr(symbols->end));
  return result;
}

bool CapsLockKeymap::isRemapped(std::string_view keymap) {
  auto symbols = sectionBody(keymap, "xkb_symbols");
  if (!symbols) return false;
  for (const auto& s : statements(keymap, *symbols)) {
    std::string_view statement = keymap.substr(s.begin, s.end - s.begin);
    // The first statement for the key settles the answer; the modifier map is not looked at.
    if (!isCapsKeyStatement(statement)) continue;
    std::string compact = withoutSpace(statement);
    // Two spellings count: ours, with its type named, and the short "key <CAPS> { [ F18 ] };".
    // Both are compared without spaces, so line breaks and padding do not matter.
    return compact == withoutSpace(capsSendsF18) || compact == "key<CAPS>{[F18]};";
  }
  return false;
}

}  // namespace wf
