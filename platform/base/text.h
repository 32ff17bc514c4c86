#pragma once
// Text rules shared by every subsystem. Texts are UTF-8 std::strings; the
// helpers treat an ill-formed byte sequence as U+FFFD (make outside bytes
// valid first with decodeUtf8Lossy).
//
//   equality        canonical equivalence: canonicallyEqual (NFC, then bytes)
//   "plain string order"  canonicalCompare / canonicalLess: code points after
//                   NFC, a proper prefix first, case-sensitive, no locale
//   "character"     an extended grapheme cluster (an emoji ZWJ sequence, a
//                   flag, a letter with its accents, CR LF): graphemeCount,
//                   graphemePrefix ("the first n characters")
//   lower-casing    full Unicode mappings of the root locale (no language rules)
//   sorting for people   localizedStandardCompare (ICU collator, numeric)
//
// The white-space sets, by the names texts give them:
//
//   spaces and tabs, horizontal white space, "white space (spaces and tabs)":
//       general category Zs + U+0009
//       isSpaceOrTab, trimSpacesAndTabs (code point by code point)
//   white space and newlines: categories Zs, Zl, Zp + U+0009-U+000D + U+0085
//       isWhiteSpaceOrNewline, trimWhiteSpaceAndNewlines (code point by code
//       point)
//   white space as a property of characters (Unicode White_Space: spaces,
//       tabs, line breaks, NEL, LS, PS ...): a character is white space when
//       its first code point is. isWhiteSpace, trimWhiteSpace,
//       splitAtWhiteSpace, collapseWhiteSpace, isBlank (character by
//       character)
//
// Line breaks: splitLines breaks at LF, CR, CR LF (once), VT, FF, NEL,
// U+2028 and U+2029; splitAtLineFeeds at "\n" only (a CR stays in its line).
#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/locale.h"

namespace wf {

// ---- UTF-8, code points and UTF-16 ---------------------------------------

bool isValidUtf8(std::string_view bytes);
// Valid UTF-8: every ill-formed sequence (each maximal invalid subpart)
// becomes U+FFFD, as platform decoders do.
std::string decodeUtf8Lossy(std::string_view bytes);

// The Unicode scalars of a text.
std::u32string codePoints(std::string_view text);
void appendUtf8(std::string& out, char32_t scalar);
std::optional<char32_t> firstCodePoint(std::string_view text);

// For positions that other components count in UTF-16 units.
std::u16string toUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view units);
std::size_t utf16Length(std::string_view text);
// The byte offset of a UTF-16 offset; none past the end or inside a
// surrogate pair.
std::optional<std::size_t> utf8OffsetOfUtf16(std::string_view text, std::size_t utf16Offset);
// The UTF-16 offset of a byte offset (an offset inside a code point counts
// from that code point's start; past the end gives the length).
std::size_t utf16OffsetOfUtf8(std::string_view text, std::size_t utf8Offset);

// ---- Canonical equivalence and plain string order ------------------------

// Normalisation form C. A text not in NFC yet reports its bytes to the
// thread's WorkMeter as it is normalised.
std::string nfc(std::string_view text);
// Whether the text is in normalisation form C already (nfc would change
// nothing).
bool isNfc(std::string_view text);
bool canonicallyEqual(std::string_view a, std::string_view b);
std::strong_ordering canonicalCompare(std::string_view a, std::string_view b);
bool canonicalLess(std::string_view a, std::string_view b);
// For std::map and the like; a sort of many texts from outside uses
// stableSortCanonically, which does not bring a text to NFC again at every
// comparison.
struct CanonicalLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return canonicalLess(a, b); }
};

// The positions of `texts` in plain string order, canonically equal texts
// in the order given: each text is brought to NFC once, so the sort costs
// what its texts' bytes cost, however decomposed they are.
std::vector<std::size_t> canonicalOrder(const std::vector<std::string_view>& texts);
// Sorts `items` into plain string order of their texts (`text` of an item:
// the item itself by default), as std::stable_sort with CanonicalLess
// would, through canonicalOrder.
template <class Item, class Text = std::identity>
void stableSortCanonically(std::vector<Item>& items, Text text = {});

// ---- Characters (extended grapheme clusters) -----------------------------

std::size_t graphemeCount(std::string_view text);
// The first n characters (all of the text when it is shorter).
std::string_view graphemePrefix(std::string_view text, std::size_t count);
// The longest run of whole characters from the start that fits in maxBytes
// bytes of UTF-8. Reads the first maxBytes bytes and the code point that
// begins there, which shows whether the last of those characters ends.
std::string_view graphemePrefixWithinBytes(std::string_view text, std::size_t maxBytes);
std::vector<std::string_view> graphemes(std::string_view text);

// Calls visit(character) with each character in order until it returns
// false. The walk reads the text only as far as it goes (and the little
// beyond that shows where its last character ends), so a walk that stops
// early costs what it walked, however long the text. Every helper here that
// stops at a count of characters walks so.
template <class Visit>
void forEachGrapheme(std::string_view text, Visit&& visit);

// ---- What one line shows -------------------------------------------------
//
// A view that draws a text on one line and cuts it with an ellipsis (a menu
// row, a picker row, Caret's message) shows a few hundred characters of it
// however long the text is: a saved selection of megabytes is ordinary. Such
// a view works on the text's linePrefix, so measuring, joining and eliding
// cost what the line shows.
//
// The widest of these lines is the prompt picker's row, 456 pixels, in text
// of 11 pixels and up. 4,096 characters overfill it as soon as they average
// a ninth of a pixel, and every character that draws something is wider:
// the narrowest, the hair space, is about a pixel in the desktop's sans
// font at 11 pixels. So eliding the prefix cuts where eliding the whole text
// would. Only characters that draw nothing (joiners, format and control
// characters) are narrower; a line of thousands of them shows what the bound
// lets through, then the ellipsis. The byte bound keeps one character of
// thousands of combining marks from being read whole; 64 KiB holds the
// 4,096 characters at 16 bytes each, and text of longer characters (an
// emoji family of four is 25 bytes) fills many lines before it.
inline constexpr std::size_t linePrefixCharacters = 4096;
inline constexpr std::size_t linePrefixBytes = 64 * 1024;

// The text's first linePrefixCharacters characters, fewer where they would
// pass linePrefixBytes bytes: all of a text within both bounds. Reads no
// byte past the first linePrefixBytes.
std::string_view linePrefix(std::string_view text);
// linePrefix, followed by "…" when the text goes on past it: what a view
// that cuts its line with an ellipsis is given in place of the whole text.
std::string lineText(std::string_view text);

// A line that collapses runs of white space before it cuts (Caret's
// message) shows the characters after the runs: a selection whose first
// thousands of characters are white space (the empty cells at the top of a
// spreadsheet range) still shows its words. Such a line takes the text's
// whole characters within linePrefixBytes, however many, so runs within
// that many bytes collapse as in the whole text. Reads no byte past the
// first linePrefixBytes.
std::string_view collapsibleLinePrefix(std::string_view text);
// collapsibleLinePrefix, followed by "…" when the text goes on past it.
std::string collapsibleLineText(std::string_view text);

// A view that lays a whole text out (a note in the notebook window) shows
// at most this many of its lines. The toolkit measures laid-out text in
// 26.6 fixed point: a text of some two million lines passes its 33 million
// pixels and is never laid out at all, freezing the view, and a note of
// megabytes of line breaks (a spreadsheet's empty rows, selected whole) is
// that. 100,000 lines are more than a person scrolls through and a tenth of
// a second's layout.
inline constexpr std::size_t shownTextLines = 100000;

// The text before its shownTextLines-th line break (isNewline; "\r\n" is one
// break): all of a text of fewer lines. Reads no byte past the cut.
std::string_view shownLinesPrefix(std::string_view text);
// shownLinesPrefix, followed by "…" when the text goes on past it.
std::string shownLinesText(std::string_view text);

// ---- Case and searching --------------------------------------------------

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// True when needle occurs in haystack as whole characters, canonically
// equivalent sequences counting as equal (a precomposed "é" matches "e" +
// U+0301) and nothing else folded: case, accents and widths count, and "e"
// does not occur in "é". The empty needle occurs everywhere.
bool contains(std::string_view haystack, std::string_view needle);
// contains() for texts already in NFC (a search index keeps them so): the
// same answer without normalising them again.
bool containsInNfc(std::string_view nfcHaystack, std::string_view nfcNeedle);
// contains(lowercased(haystack), lowercased(needle)): the case-insensitive
// search of the lists and the notebook (lower-casing, not case folding, so
// "ß" does not find "ss").
bool lowercasedContains(std::string_view haystack, std::string_view needle);

// ---- White space ---------------------------------------------------------

// General category Zs, or U+0009.
bool isSpaceOrTab(char32_t c);
// General categories Zs, Zl, Zp, or U+0009 to U+000D, or U+0085.
bool isWhiteSpaceOrNewline(char32_t c);
// The Unicode White_Space property.
bool isWhiteSpace(char32_t c);
// LF, VT, FF, CR, NEL, U+2028, U+2029.
bool isNewline(char32_t c);

std::string_view trimSpacesAndTabs(std::string_view text);
std::string_view trimLeadingSpacesAndTabs(std::string_view text);
std::string_view trimTrailingSpacesAndTabs(std::string_view text);

std::string_view trimWhiteSpaceAndNewlines(std::string_view text);
std::string_view trimLeadingWhiteSpaceAndNewlines(std::string_view text);
std::string_view trimTrailingWhiteSpaceAndNewlines(std::string_view text);

// By characters whose first code point has White_Space.
std::string_view trimWhiteSpace(std::string_view text);
std::string_view trimLeadingWhiteSpace(std::string_view text);
std::string_view trimTrailingWhiteSpace(std::string_view text);
// The pieces between runs of white-space characters; no empty pieces.
std::vector<std::string_view> splitAtWhiteSpace(std::string_view text);
// splitAtWhiteSpace joined with single spaces: runs become one space and
// both ends lose theirs. Collapsing the result again changes nothing: marks
// that a joining space would take on (a piece that begins with a combining
// mark) go with the white space they followed.
std::string collapseWhiteSpace(std::string_view text);
// Empty, or white-space characters only.
bool isBlank(std::string_view text);

// ---- Lines and plain splitting -------------------------------------------

// The lines between newline characters (see above), empty lines kept: "" is
// one empty line, "a\r\nb\n" is "a", "b", "".
std::vector<std::string_view> splitLines(std::string_view text);
// The same, at "\n" only.
std::vector<std::string_view> splitAtLineFeeds(std::string_view text);
// The pieces between occurrences of a non-empty separator, empty pieces kept.
std::vector<std::string_view> splitOn(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string_view>& pieces, std::string_view separator);
// Every occurrence of a non-empty target, left to right, byte for byte.
std::string replacingAll(std::string_view text, std::string_view target, std::string_view replacement);

// ---- Order for people ----------------------------------------------------

// The order file managers sort names in: by the locale's collation, runs of
// digits by their numeric value ("File 2" before "File 10"), case and accents
// deciding only between otherwise equal texts. Equivalent only when the
// collator sees no difference at all.
std::weak_ordering localizedStandardCompare(std::string_view a, std::string_view b,
                                            const Locale& locale = Locale::current());

namespace detail {
void forEachGrapheme(std::string_view text, bool (*visit)(void* visitor, std::string_view character), void* visitor);
}  // namespace detail

template <class Item, class Text>
void stableSortCanonically(std::vector<Item>& items, Text text) {
  std::vector<std::string_view> texts;
  texts.reserve(items.size());
  for (const Item& item : items) texts.emplace_back(std::invoke(text, item));
  const std::vector<std::size_t> order = canonicalOrder(texts);
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (std::size_t position : order) sorted.push_back(std::move(items[position]));
  items = std::move(sorted);
}

template <class Visit>
void forEachGrapheme(std::string_view text, Visit&& visit) {
  using Visitor = std::remove_reference_t<Visit>;
  detail::forEachGrapheme(
      text,
      [](void* visitor, std::string_view character) -> bool {
        return (*static_cast<Visitor*>(visitor))(character);
      },
      const_cast<void*>(static_cast<const void*>(std::addressof(visit))));
}

}  // namespace wf
