/*
 * Checks the text functions one family at a time: UTF-8 and UTF-16 conversion, canonical
 * comparison and sorting, user-perceived characters, bounded prefixes for display, letter case,
 * white space, line splitting and localized order. Most tests walk a table of cases and name the
 * failing one. Where a function takes a quicker way to a known result, the test works out that
 * result independently, with ICU called directly or a plain stable sort, and compares the two.
 * Tests of bounded reading use a text that claims 50 million bytes but may be read only at its
 * start, so reading too far fails instead of merely being slow. No state is shared between tests.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/utext.h>

#include "platform/base/work_meter.h"
#include "tests/support/prefix_only_text.h"

namespace wf {
namespace {

using Views = std::vector<std::string_view>;

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(Utf8Test, ValidityAndLossyDecoding) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::string decoded;
  };
  // One U+FFFD replaces the longest run that could still have begun a character: E2 82 could, and
  // gives one. C0, ED A0 and F4 90 cannot, so their bytes are replaced one by one, giving two,
  // three and four. The literal is split after \x80 because a hex escape would take in the "b" as
  // another digit.
  const Case cases[] = {
      {"ascii", "plain", true, "plain"},
      {"multi-byte", "é😀€", true, "é😀€"},
      {"nul is valid", std::string("a\0b", 3), true, std::string("a\0b", 3)},
      {"stray continuation", "a\x80" "b", false, "a\uFFFD" "b"},
      {"truncated three-byte", "x\xE2\x82", false, "x\uFFFD"},
      {"overlong slash", "\xC0\xAF", false, "\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", false, "\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid byte FF", "\xFF" "ok", false, "\uFFFDok"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
    EXPECT_EQ(decodeUtf8Lossy(c.bytes), c.decoded) << c.name;
    // Holds for whatever bytes go in, so it would also catch a mistake in the expected text of the
    // table.
    EXPECT_TRUE(isValidUtf8(decodeUtf8Lossy(c.bytes))) << c.name;
  }
}

TEST(Utf8Test, CodePointsRoundTrip) {
  // One character of each UTF-8 length, 1, 2, 4 and 3 bytes, so that each branch of encoding and
  // decoding is taken.
  std::string text = "aé😀\u2028";
  EXPECT_EQ(codePoints(text), (std::u32string{U'a', 0xE9, 0x1F600, 0x2028}));
  std::string rebuilt;
  for (char32_t c : codePoints(text)) appendUtf8(rebuilt, c);
  EXPECT_EQ(rebuilt, text);
  EXPECT_EQ(firstCodePoint("😀x"), char32_t{0x1F600});
  // An empty text gives no value instead of U+0000, which is itself a valid first character.
  EXPECT_EQ(firstCodePoint(""), std::nullopt);
}

TEST(Utf16Test, LengthsAndOffsets) {
  // a (1 unit, 1 byte), é (1 unit, 2 bytes), 😀 (2 units, 4 bytes), b.
  std::string text = "aé😀b";
  EXPECT_EQ(utf16Length(text), 5u);
  EXPECT_EQ(toUtf16(text), u"aé😀b");
  EXPECT_EQ(fromUtf16(u"aé😀b"), text);
  // A high surrogate with no low one after it has no UTF-8 form, so it becomes U+FFFD and the
  // result stays valid UTF-8.
  EXPECT_EQ(fromUtf16(std::u16string{u'x', char16_t(0xD83D)}), "x\uFFFD");

  struct Case {
    std::size_t utf16;
    std::optional<std::size_t> utf8;
  };
  // Unit 3 is the second half of the emoji, which has no byte offset of its own, so there is no
  // answer. Unit 5 is the end of the text and maps to byte 8, the full size; unit 6 lies past the
  // end and gives none.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, std::nullopt}, {4, 7}, {5, 8}, {6, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(utf8OffsetOfUtf16(text, c.utf16), c.utf8) << c.utf16;
  EXPECT_EQ(utf16OffsetOfUtf8(text, 3), 2u);
  EXPECT_EQ(utf16OffsetOfUtf8(text, 7), 4u);
  // In this direction an offset past the end is not refused: 100 is taken as the end, 5 units.
  EXPECT_EQ(utf16OffsetOfUtf8(text, 100), 5u);
}

TEST(CanonicalTest, ComposedAndDecomposedAreEqual) {
  EXPECT_TRUE(canonicallyEqual("caf\u00E9", "cafe\u0301"));
  EXPECT_TRUE(canonicallyEqual("\u1E69", "s\u0323\u0307"));  // dot below and dot above, reordered
  EXPECT_TRUE(canonicallyEqual("\u1E69", "s\u0307\u0323"));
  EXPECT_FALSE(canonicallyEqual("cafe", "caf\u00E9"));
  EXPECT_FALSE(canonicallyEqual("Cafe", "cafe"));
  EXPECT_EQ(nfc("cafe\u0301"), "caf\u00E9");
  EXPECT_EQ(nfc("\u212B"), "\u00C5");  // ANGSTROM SIGN is a singleton decomposition
}

TEST(CanonicalTest, PlainStringOrderIsCodePointOrderAfterNfc) {
  struct Case {
    const char* a;
    const char* b;
    std::strong_ordering expected;
  };
  // The emoji's first UTF-16 unit is D83D, below FFFD, so comparing units would turn that case
  // round. The decomposed é begins with the byte of "e", below "f", and sorts after it only
  // because it is composed to U+00E9 first.
  const Case cases[] = {
      {"Z", "a", std::strong_ordering::less},                // upper case first, no locale rules
      {"ab", "abc", std::strong_ordering::less},             // a proper prefix first
      {"e\u0301", "f", std::strong_ordering::greater},       // é (U+00E9) sorts after f, not as "e"
      {"caf\u00E9", "cafe\u0301", std::strong_ordering::equal},
      {"\uFFFD", "\U0001F600", std::strong_ordering::less},  // code points, not UTF-16 units
      {"", "", std::strong_ordering::equal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canonicalCompare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Comparing 0 with an ordering reverses it: less becomes greater and equal stays equal. The
    // swapped call must therefore give exactly the opposite answer, which a sort relies on.
    EXPECT_EQ(canonicalCompare(c.b, c.a), 0 <=> c.expected) << c.b << " vs " << c.a;
  }
  std::vector<std::string> names = {"f", "e\u0301", "E", "e"};
  std::sort(names.begin(), names.end(), CanonicalLess{});
  EXPECT_EQ(names, (std::vector<std::string>{"E", "e", "f", "e\u0301"}));
}

// Sorting by texts brings each text to NFC once, and orders as CanonicalLess
// with a stable sort: canonically equal texts stay in the order given.
TEST(CanonicalTest, SortingByTextsOrdersAsCanonicalLessAndNormalisesEachTextOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::vector<std::string> sorted;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"a decomposed letter sorts as its composed form",
       {"f", "e\u0301", "E", "e"},
       {"E", "e", "f", "e\u0301"}},
      {"equal texts keep their order", {"cafe\u0301", "b", "caf\u00E9", "cafe\u0301"},
       {"b", "cafe\u0301", "caf\u00E9", "cafe\u0301"}},
      {"marks reordered to their canonical order", {"s\u0307\u0323", "\u1E69", "s", "t"},
       {"s", "t", "s\u0307\u0323", "\u1E69"}},
      {"Hangul jamo compose into a syllable", {"\uAC00", "\u1100\u1161", "\u1100"},
       {"\u1100", "\uAC00", "\u1100\u1161"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> byCanonicalLess = c.texts;
    // The reference has to be a stable sort: std::sort may exchange canonically equal texts, such
    // as the two spellings of "café", and the byte-wise comparison below would then fail.
    std::stable_sort(byCanonicalLess.begin(), byCanonicalLess.end(), CanonicalLess{});
    std::vector<std::string> sorted = c.texts;
    stableSortCanonically(sorted);
    EXPECT_EQ(sorted, c.sorted);
    EXPECT_EQ(sorted, byCanonicalLess);
  }

  // Items sorted by a text of theirs; each decomposed text is normalised
  // once, whatever the number of comparisons.
  struct Item {
    std::string text;
    int number;
  };
  std::vector<Item> items;
  // Counts the bytes of the decomposed texts alone; "plain" is added to the items later and
  // deliberately left out of this sum.
  std::size_t decomposedBytes = 0;
  for (int i = 0; i < 500; ++i) {
    // 7919 shares no factor with 500, so the remainders run through 0 to 499 once each in a
    // scattered order (0, 419, 338, ...). The texts are therefore distinct and unsorted, and share
    // a long prefix that comparisons have to get through.
    std::string text = repeat("e\u0301", 20) + std::to_string((i * 7919) % 500);
    decomposedBytes += text.size();
    items.push_back({std::move(text), i});
  }
  items.push_back({"plain", 500});
  WorkMeter meter;
  stableSortCanonically(items, &Item::text);
  // An exact count, not an upper bound: normalising inside the comparisons would count a text's
  // bytes again each time it is compared, and normalising "plain", which is already in NFC, would
  // add its five.
  EXPECT_EQ(meter.steps(), decomposedBytes);
  ASSERT_EQ(items.size(), 501u);
  EXPECT_EQ(items.front().text, "plain");
  // Starts at the pair 1 and 2 because std::string compares bytes: "plain" comes first
  // canonically, p being below é, yet its first byte is above the "e" of the decomposed texts.
  // Those share their prefix, so among them byte order and canonical order agree, with "10" before
  // "2".
  for (std::size_t i = 2; i < items.size(); ++i) EXPECT_LT(items[i - 1].text, items[i].text);
}

TEST(GraphemeTest, CountsUserPerceivedCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t count;
  };
  // The counts are of characters as a reader sees them, not of code points. The family is seven
  // code points held together by joiners and counts as 1, and four regional indicators pair up
  // from the left into 2 flags. CR LF is a single character, so "a\r\nb" has 3, while LF CR is
  // two.
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii", "abc", 3},
      {"combining accent", "e\u0301", 1},
      {"family ZWJ sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 1},
      {"rainbow flag", "\U0001F3F3\uFE0F\u200D\U0001F308", 1},
      {"two flags", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},
      {"skin tone", "\U0001F44D\U0001F3FD", 1},
      {"CR LF is one", "a\r\nb", 3},
      {"LF CR is two", "\n\r", 2},
      {"Hangul jamo", "\u1100\u1161\u11A8", 1},
      {"Devanagari with virama", "\u0915\u094D\u0937", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.name;
}

TEST(GraphemeTest, PrefixKeepsWholeCharacters) {
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  // The cut at 60 has to fall after all 18 bytes of the family, not after its first emoji.
  const std::string sixty = repeat("x", 59) + family;  // the 60th character is an emoji sequence
  EXPECT_EQ(graphemePrefix(sixty + "tail", 60), sixty);
  // Asking for more characters than there are gives the whole text.
  EXPECT_EQ(graphemePrefix(sixty, 61), sixty);
  EXPECT_EQ(graphemePrefix("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 1), "\U0001F1E9\U0001F1EA");
  EXPECT_EQ(graphemePrefix("a\r\nb", 2), "a\r\n");
  EXPECT_EQ(graphemePrefix("abc", 0), "");
  EXPECT_EQ(graphemes("e\u0301x\r\n"), (Views{"e\u0301", "x", "\r\n"}));

  // 84 three-byte characters (252 bytes) cut to fit 200 bytes: 66 of them.
  const std::string wide = repeat("\u20AC", 84);
  // 66 characters take 198 bytes; a 67th would need 201. The two bytes left over stay unused.
  EXPECT_EQ(graphemePrefixWithinBytes(wide, 200), repeat("\u20AC", 66));
  // Byte 5 falls inside the first emoji of the family, three bytes in, so nothing of the sequence
  // is kept and the prefix ends before it.
  EXPECT_EQ(graphemePrefixWithinBytes("ab" + family, 5), "ab");
  EXPECT_EQ(graphemePrefixWithinBytes("abc", 3), "abc");
}

// The characters ICU's iterator finds over the whole text at once.
Views icuCharacters(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  UText utext = UTEXT_INITIALIZER;
  // The UText reads the UTF-8 in place, so the iterator reports boundaries as byte offsets into
  // the text and they can go straight to substr. Over a UTF-16 copy they would be offsets in units
  // and would need converting.
  utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
  breaks->setText(&utext, status);
  Views out;
  // Each character lies between one boundary and the next. On an empty text the first call to
  // next() already gives DONE, so the list stays empty.
  for (int32_t begin = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
       begin = end, end = breaks->next()) {
    out.push_back(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
  }
  // The views point into the caller's text and not into the UText, so they outlive this call, but
  // not the text itself.
  utext_close(&utext);
  EXPECT_TRUE(U_SUCCESS(status));
  return out;
}

// ASCII is walked without the iterator, which takes over at the first
// character that is not plain ASCII: every walk must still find ICU's
// characters, where the two meet above all.
TEST(GraphemeTest, WalksFindWhatIcuFindsOverTheWholeText) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"ASCII only", "plain text\r\n\r\nwith\tlines\r"},
      {"a combining mark after ASCII", "abe\u0301cd"},
      {"combining marks on the first letter", "e\u0301\u0302 x"},
      {"a mark after a tab", "a\t\u0301b"},
      {"a mark after DEL", "a\x7F\u0301"},
      {"CR LF, then a mark", "ab\r\n\u0301c"},
      {"CR LF, then a letter not ASCII", "a\r\n\u00E9\r\nb"},
      {"CR, then a mark, then LF", "a\r\u0301\nb"},
      {"CR at the end after ASCII", "ab\r"},
      {"an emoji ZWJ sequence after ASCII", "ab\U0001F468\u200D\U0001F469\u200D\U0001F467c"},
      {"a joiner after an ASCII letter", "a\u200Db"},
      {"a keycap", "dial #\uFE0F\u20E3 now"},
      {"regional indicator pairs after ASCII", "x\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EEy"},
      {"a prepended mark before ASCII", "a\u0600bc"},
      {"a spacing mark after ASCII", "a\u0903b"},
      {"an Indic conjunct after ASCII", "a\u0915\u094D\u0937b"},
      {"Hangul jamo after ASCII", "a\u1100\u1161\u11A8b"},
      {"a stray continuation byte", "ab\x80\x80" "c"},
      {"a truncated sequence at the end", "abc\xE2\x82"},
      {"an overlong sequence", "a\xC0\xAF" "b"},
      {"an invalid byte first", "\xFF" "ab"},
      {"NUL before a mark", std::string("a\0\xCC\x81" "b", 5)},
      {"ASCII again after the iterator took over", "na\u00EFve caf\u00E9 \u2014 r\u00E9sum\u00E9\r\n\U0001F600!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Views expected = icuCharacters(c.text);
    EXPECT_EQ(graphemes(c.text), expected);
    EXPECT_EQ(graphemeCount(c.text), expected.size());
    std::size_t end = 0;
    // Runs from no characters up to all of them, so that each place where a walk can stop is
    // tried, with end as the byte length of the first k characters.
    for (std::size_t k = 0; k <= expected.size(); ++k) {
      if (k > 0) end += expected[k - 1].size();
      EXPECT_EQ(graphemePrefix(c.text, k).size(), end) << k;
      Views walked;
      forEachGrapheme(c.text, [&](std::string_view character) {
        walked.push_back(character);
        // Returning false stops the walk. With k = 3 the visitor answers true, true, false and has
        // seen three characters. With k = 0 it answers false at once but has already seen one,
        // hence the lower limit of 1 below; an empty text shows it none.
        return walked.size() < k;
      });
      // The visitor sees the character on which it stops.
      const std::size_t visited = std::min(std::max<std::size_t>(k, 1), expected.size());
      EXPECT_EQ(walked, Views(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(visited)))
          << k;
    }
    // Tries each byte bound, including those inside a character or inside a code point.
    for (std::size_t bytes = 0; bytes <= c.text.size(); ++bytes) {
      std::size_t fits = 0;
      for (std::string_view character : expected) {
        // Stops at the first character that does not fit; a shorter one further on must not be
        // counted, since the result is a prefix.
        if (fits + character.size() > bytes) break;
        fits += character.size();
      }
      EXPECT_EQ(graphemePrefixWithinBytes(c.text, bytes).size(), fits) << bytes;
    }
  }
}

// A visitor may walk characters itself: each walk has its own iterator.
TEST(GraphemeTest, AVisitorMayWalkTheCharactersOfAnotherText) {
  const std::string text = "na\u00EFve \U0001F44D\U0001F3FD caf\u00E9";
  Views outer;
  std::vector<std::size_t> inner;
  forEachGrapheme(text, [&](std::string_view character) {
    outer.push_back(character);
    // The inner text has four characters: é, e with its accent, a space and a flag. Were the
    // iterator shared between walks, this call would move the outer walk to another text, and the
    // outer list would no longer match.
    inner.push_back(graphemeCount("\u00E9e\u0301 \U0001F1E9\U0001F1EA"));
    return true;
  });
  EXPECT_EQ(outer, graphemes(text));
  EXPECT_EQ(inner, std::vector<std::size_t>(outer.size(), 4));
}

// A walk that stops early reads no further than it walked: the text's
// bytes past its start are memory no read may touch.
TEST(GraphemeTest, AWalkThatStopsEarlyReadsOnlyWhatItWalked) {
  const std::string words = repeat("Quarterly numbers, row by row.\r\n", 64);  // 2 KB
  struct Case {
    const char* name;
    std::string start;
  };
  const Case cases[] = {
      {"ASCII", words},
      {"an accent early", "Caf\u00E9 notes: " + words},
      {"an accent late", words + "caf\u00E9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::PrefixOnlyText text(c.start, 50'000'000);
    // For plain ASCII, 40 characters are the first row, 31 with its CR LF as one, and nine letters
    // of the second. The expected value comes from an ordinary string, where reading on does no
    // harm.
    EXPECT_EQ(graphemePrefix(text.view(), 40), graphemePrefix(c.start, 40));
    // The first character is not white space, which settles the answer without reading the rest.
    EXPECT_FALSE(isBlank(text.view()));
    // Only the sizes are compared: comparing the contents would itself read the bytes that must
    // not be touched.
    EXPECT_EQ(trimLeadingWhiteSpace(text.view()).size(), text.view().size());
  }
}

// Whether a character ends at the byte bound shows in the code point that
// begins there; nothing after it is read.
TEST(GraphemeTest, PrefixWithinBytesReadsTheBoundAndTheCodePointThere) {
  struct Case {
    const char* name;
    std::string start;  // what may be read: the bound and four bytes
    std::size_t maxBytes;
    std::string expected;
  };
  // In the first case the bound at 5 falls after "e" and one accent, but a second accent begins
  // there, so the letter is unfinished and only "ab" is kept. In the second a "w" begins there,
  // the letter is complete, and all 5 bytes are kept.
  const Case cases[] = {
      {"an accented letter the bound splits", "abe\u0301\u0301\u0301", 5, "ab"},
      {"an accented letter that ends at the bound", "abe\u0301wxyz", 5, "abe\u0301"},
      {"a letter an accent continues past the bound", "abe\u0301\u0301", 3, "ab"},
      {"an emoji after the bound", "ab\U0001F600", 2, "ab"},
      {"ASCII", "abcdefgh", 4, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Four bytes are the longest a code point can be, so the readable part ends exactly where
    // looking at the code point on the bound may have to end.
    ASSERT_EQ(c.start.size(), c.maxBytes + 4);
    const test::PrefixOnlyText text(c.start, 50'000'000);
    EXPECT_EQ(graphemePrefixWithinBytes(text.view(), c.maxBytes), c.expected);
  }
}

// The collapsible prefix keeps runs of white space longer than a line
// shows whole within the byte bound, so that collapsing them gives what
// collapsing the whole text gives.
TEST(LinePrefixTest, KeepsWholeCharactersWithinBothBounds) {
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";  // 25 bytes
  const std::string marked = "a" + repeat("\u0301", 15);                                      // 31 bytes
  // Tabs and line feeds do not join into larger characters, so each byte here is one character,
  // and cutting the rows by bytes below is the same as cutting them by characters.
  const std::string blankRows = repeat("\t\t\t\t\t\t\t\t\t\n", 500);                         // 5,000 characters
  const int n = int(linePrefixCharacters);
  const int bytes = int(linePrefixBytes);
  struct Case {
    const char* name;
    std::string text;
    std::string line;
    // Differs from the line in being bound by bytes alone: a text of modest size is kept whole
    // here even where the line stops at its number of characters.
    std::optional<std::string> collapsible;  // none: the whole text
  };
  const Case cases[] = {
      {"short text whole", "Ship the menu\non Thursday", "Ship the menu\non Thursday", std::nullopt},
      {"exactly the bound whole", repeat("x", n), repeat("x", n), std::nullopt},
      {"ASCII cut at the bound", repeat("x", n) + "tail", repeat("x", n), std::nullopt},
      {"the last character a whole emoji sequence", repeat("x", n - 1) + family + "tail",
       repeat("x", n - 1) + family, std::nullopt},
      {"a combining mark stays with its letter", repeat("x", n - 1) + "e\u0301" + "tail",
       repeat("x", n - 1) + "e\u0301", std::nullopt},
      {"CR LF is one character", repeat("x", n - 1) + "\r\ntail", repeat("x", n - 1) + "\r\n", std::nullopt},
      {"white space past the line's characters", blankRows + "Totals", blankRows.substr(0, linePrefixCharacters),
       std::nullopt},
      {"the byte bound whole", repeat("x", bytes), repeat("x", n), std::nullopt},
      // Whether what follows continues the last character read is unknown.
      {"ASCII past the byte bound", repeat("x", bytes) + "tail", repeat("x", n), repeat("x", bytes - 1)},
      // 2,621 sequences fill 65,525 bytes; the bound splits the next one.
      {"long characters cut at the byte bound", repeat(family, 3000), repeat(family, 2621), repeat(family, 2621)},
      // 2,114 letters of 31 bytes, then an "e" whose accent the bound splits.
      {"a character the byte bound would split is left out", repeat(marked, 2114) + "e\u0301tail",
       repeat(marked, 2114), repeat(marked, 2114)},
      // The bound falls just after an "e" that an accent continues.
      {"a character continued past the byte bound is left out", repeat(marked, 2114) + "xe\u0301tail",
       repeat(marked, 2114) + "x", repeat(marked, 2114) + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view shown = linePrefix(c.text);
    EXPECT_EQ(shown, c.line);
    // Needed besides the exact comparison for long characters, where the byte bound is reached
    // before the number of characters: 2,621 family sequences are 65,525 bytes and one more would
    // pass 65,536.
    EXPECT_LE(shown.size(), linePrefixBytes);
    // The ellipsis appears only when something was cut. It is added after the prefix was bounded,
    // so the resulting text may be one character and three bytes over the bounds.
    EXPECT_EQ(lineText(c.text), shown.size() < c.text.size() ? c.line + "\u2026" : c.line);
    const std::string collapsible = c.collapsible.value_or(c.text);
    EXPECT_EQ(collapsibleLinePrefix(c.text), collapsible);
    EXPECT_EQ(collapsibleLineText(c.text), collapsible.size() < c.text.size() ? collapsible + "\u2026" : collapsible);
  }
}

TEST(LinePrefixTest, ReadsOnlyTheStartOfALongText) {
  // 50 MB of which only the first linePrefixBytes may be read. The last
  // character read whole is left out of the collapsible prefix: what follows
  // it might continue it.
  struct Case {
    const char* name;
    std::string start;
    std::size_t shownCharacters;
    std::size_t collapsibleCharacters;
  };
  // In the third case two letters and 16,383 emoji are whole, 16,385 characters, and the two bytes
  // after them are only half a code point. Whether it continues the last emoji cannot be told, so
  // 16,384 remain. In the last case the one character never ends within the bound, so both
  // prefixes are empty and the shown text is the ellipsis alone.
  const Case cases[] = {
      {"ASCII", repeat("word ", int(linePrefixBytes / 5)) + "x", linePrefixCharacters, linePrefixBytes - 1},
      {"three-byte characters", "x" + repeat("\u20AC", int(linePrefixBytes / 3)), linePrefixCharacters,
       linePrefixBytes / 3},
      {"a character split by the byte bound", "xx" + repeat("\U0001F600", int(linePrefixBytes / 4) - 1) + "\xF0\x9F",
       linePrefixCharacters, linePrefixBytes / 4},
      {"nothing but one giant character", "a" + repeat("\u0301", int(linePrefixBytes / 2) - 1) + "\xCC", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Guards the table: each start must fill the byte bound exactly, so that a read of even one
    // byte more falls outside what may be read.
    ASSERT_EQ(c.start.size(), linePrefixBytes);
    const test::PrefixOnlyText text(c.start, 50'000'000);
    EXPECT_EQ(graphemeCount(linePrefix(text.view())), c.shownCharacters);
    EXPECT_TRUE(lineText(text.view()).ends_with("\u2026"));
    EXPECT_EQ(graphemeCount(collapsibleLinePrefix(text.view())), c.collapsibleCharacters);
    EXPECT_TRUE(collapsibleLineText(text.view()).ends_with("\u2026"));
  }
}

TEST(ShownLinesTest, CutsBeforeTheLineBreakPastTheBoundOfLines) {
  const std::size_t n = shownTextLines;
  struct Case {
    const char* name;
    std::string text;
    std::size_t shownBytes;
  };
  // The cut falls before the nth break, so n lines are left and no break after them: n times "a\n"
  // gives 2n - 1 bytes. In the last case the + 3 holds only while n leaves 4 when divided by 6:
  // after the full groups come \r, \v and \f, a byte each, and U+0085 is the nth break. Changing
  // shownTextLines may call for another sum there.
  const Case cases[] = {
      {"fewer lines", repeat("a\n", int(n) - 1) + "a", 2 * n - 1},
      {"exactly as many breaks", repeat("a\n", int(n)), 2 * n - 1},
      {"line breaks only", std::string(2 * n, '\n'), n - 1},
      {"\r\n is one break", repeat("\r\n", int(n)) + "tail", 2 * n - 2},
      // Eleven bytes of six breaks, each counted once.
      {"every kind of break", repeat("\r\v\f\u0085\u2028\u2029", int(n / 6) + 1), n / 6 * 11 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view shown = shownLinesPrefix(c.text);
    EXPECT_EQ(shown.size(), c.shownBytes);
    EXPECT_EQ(shownLinesText(c.text), shown.size() < c.text.size() ? std::string(shown) + "\u2026" : c.text);
  }
}

TEST(CaseTest, LowerAndUpperCaseAreFullAndLocaleIndependent) {
  EXPECT_EQ(lowercased("Hello WORLD"), "hello world");
  EXPECT_EQ(lowercased("\u00C0\u00C9\u00CE \u0130"), "\u00E0\u00E9\u00EE i\u0307");  // İ: root, not Turkish
  EXPECT_EQ(lowercased("\u1E9E"), "\u00DF");
  EXPECT_EQ(lowercased("\u00C0\u00C9\u00CE\u0141"), "\u00E0\u00E9\u00EE\u0142");
  EXPECT_EQ(lowercased("\u023A\u023E"), "\u2C65\u2C66");  // lower case beyond the Latin blocks
  // The last sigma of a word has a lower-case form of its own, so a letter's result can depend on
  // its neighbours and cannot be looked up letter by letter.
  EXPECT_EQ(lowercased("\u039F\u0394\u039F\u03A3"), "\u03BF\u03B4\u03BF\u03C2");  // the final sigma
  EXPECT_EQ(lowercased("Caf\xC3"), "caf\xC3");  // an ill-formed tail is left to ICU
  // Upper-casing can change the number of characters: ß becomes two letters, as does the ligature
  // below.
  EXPECT_EQ(uppercased("stra\u00DFe"), "STRASSE");
  EXPECT_EQ(uppercased("\uFB01"), "FI");
}

// The quick ways of lower-casing (ASCII byte by byte, the Latin blocks by
// their simple mappings) give what ICU's full mapping gives, whatever mix of
// characters a text holds.
TEST(CaseTest, LowerCasingGivesWhatTheFullMappingGives) {
  // The pieces mix letters whose lower case stays in the Latin blocks with ones that leave them,
  // become ASCII (U+212A gives "k"), grow longer or depend on their neighbours (sigma), and add
  // bytes that are not valid UTF-8. Joined at random, they put the change from one way of
  // lower-casing to another in many places.
  static const std::vector<std::string> pieces = {
      "A", "z", "Q ", ".", "1", "\u00C4", "\u00E4", "\u00C9", "\u0178", "\u0130", "\u023A", "\u017F", "\u01C5",
      "\u0391", "\u03A3", "\u03C2", "\u0301", "\u1E9E", "\u212A", "\xC3", "\xFF", "caf\u00E9 ", "WORDS "};
  // The seed is fixed, so a failure comes back on the next run with the same standard library.
  std::mt19937 random(20260314);
  // Both limits are included, hence the size less one; a length of 0 also tries the empty text.
  std::uniform_int_distribution<std::size_t> length(0, 10), piece(0, pieces.size() - 1);
  for (int i = 0; i < 20'000; ++i) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
    std::string expected;
    // The size only reserves room and does not limit the output, which may be longer than the
    // input: İ takes two bytes and its lower case three.
    icu::StringByteSink<std::string> sink(&expected, static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                              status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Stops at the first difference and prints the text with its unprintable bytes escaped, so
    // that an ill-formed one can be read in the log.
    ASSERT_EQ(lowercased(text), expected) << testing::PrintToString(text);
  }
}

TEST(CaseTest, ContainmentIsCanonicalAndWholeCharacter) {
  struct Case {
    const char* name;
    const char* haystack;
    const char* needle;
    bool expected;
  };
  // A match must begin and end where characters of the haystack do. In the flags D E, F R the code
  // points E F do occur, but across two flags, so they do not count. In the later occurrence D E
  // is first met inside A D, E, and the search has to go on to the one after the space. "q" with a
  // dot has no composed form, so there only the check of boundaries refuses the bare "q".
  const Case cases[] = {
      {"plain", "notes about caf\u00E9s", "caf", true},
      {"precomposed finds decomposed", "cafe\u0301", "caf\u00E9", true},
      {"decomposed finds precomposed", "caf\u00E9", "cafe\u0301", true},
      {"accent counts", "caf\u00E9", "cafe", false},
      {"case counts", "Caf\u00E9", "caf\u00E9", false},
      {"width counts", "\uFF41bc", "abc", false},
      {"no match inside a flag pair", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", "\U0001F1EA\U0001F1EB", false},
      {"whole flag", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", "\U0001F1EB\U0001F1F7", true},
      {"no half of CR LF", "a\r\nb", "\n", false},
      {"a lone LF", "a\nb", "\n", true},
      {"later aligned occurrence", "\U0001F1E6\U0001F1E9\U0001F1EA \U0001F1E9\U0001F1EA", "\U0001F1E9\U0001F1EA",
       true},
      {"empty needle", "abc", "", true},
      {"longer needle", "ab", "abc", false},
      {"no letter without its mark", "q\u0307x", "q", false},
      {"no emoji out of a joined sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F469", false},
      {"no consonant without its vowel sign", "\u0915\u093F", "\u0915", false},
      {"a plain neighbour of a cluster", "x\u0915\u093F", "x", true},
      {"an accented neighbour", "\u00E9t\u00E9", "t", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(contains(c.haystack, c.needle), c.expected) << c.name;
    // The same for texts a search index keeps in NFC.
    EXPECT_EQ(containsInNfc(nfc(c.haystack), nfc(c.needle)), c.expected) << c.name;
  }

  // Both sides are lower-cased, not the haystack alone, and then compared canonically. This is not
  // case folding: ß is already lower case and stays as it is, so it does not match the "ss" that
  // "STRASSE" turns into.
  EXPECT_TRUE(lowercasedContains("Safari \u2014 Apple", "SAFARI"));
  EXPECT_TRUE(lowercasedContains("CAFE\u0301", "caf\u00E9"));
  EXPECT_FALSE(lowercasedContains("Stra\u00DFe", "STRASSE"));
}

TEST(WhiteSpaceTest, MembersOfEachSet) {
  struct Case {
    char32_t c;
    bool spaceOrTab;
    bool whiteSpaceOrNewline;
    bool whiteSpace;
    bool newline;
  };
  // In each row, white space or newline is true exactly when one of the two narrower sets is, and
  // no code point is in both of those. A character added to one set should keep that so.
  const Case cases[] = {
      {0x0020, true, true, true, false},   {0x0009, true, true, true, false},
      {0x000A, false, true, true, true},   {0x000B, false, true, true, true},
      {0x000C, false, true, true, true},   {0x000D, false, true, true, true},
      {0x0085, false, true, true, true},   {0x00A0, true, true, true, false},
      {0x1680, true, true, true, false},   {0x2000, true, true, true, false},
      {0x200A, true, true, true, false},   {0x202F, true, true, true, false},
      {0x205F, true, true, true, false},   {0x3000, true, true, true, false},
      {0x2028, false, true, true, true},   {0x2029, false, true, true, true},
      {0x200B, false, false, false, false},  // zero width space is a format character
      {0xFEFF, false, false, false, false},  {0x001C, false, false, false, false},
      {0x180E, false, false, false, false},  {U'a', false, false, false, false},
  };
  for (const auto& c : cases) {
    // The cast makes the value print as a hexadecimal number; since C++20 a char32_t cannot be
    // written to a narrow stream directly.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c.c));
    EXPECT_EQ(isSpaceOrTab(c.c), c.spaceOrTab);
    EXPECT_EQ(isWhiteSpaceOrNewline(c.c), c.whiteSpaceOrNewline);
    EXPECT_EQ(isWhiteSpace(c.c), c.whiteSpace);
    EXPECT_EQ(isNewline(c.c), c.newline);
  }
}

TEST(WhiteSpaceTest, Trimming) {
  // Trimming at the end stops at the line feed, so the space before it stays too.
  EXPECT_EQ(trimSpacesAndTabs("\u00A0\t x y \n"), "x y \n");  // line breaks stay
  EXPECT_EQ(trimSpacesAndTabs("\u3000x\u2009"), "x");
  EXPECT_EQ(trimLeadingSpacesAndTabs(" \tx "), "x ");
  EXPECT_EQ(trimTrailingSpacesAndTabs(" x\t "), " x");
  EXPECT_EQ(trimSpacesAndTabs("\u200Bx"), "\u200Bx");
  // A text of nothing but members of the set trims to an empty one, with neither end running past
  // the other.
  EXPECT_EQ(trimSpacesAndTabs(" \t "), "");

  EXPECT_EQ(trimWhiteSpaceAndNewlines(" \r\n\u0085 x y\u2028\u2029\u000B"), "x y");
  EXPECT_EQ(trimLeadingWhiteSpaceAndNewlines("\n x\n"), "x\n");
  EXPECT_EQ(trimTrailingWhiteSpaceAndNewlines("\n x\n"), "\n x");
  EXPECT_EQ(trimWhiteSpaceAndNewlines("token\n"), "token");

  // By characters: a space carrying a combining mark is a white-space
  // character and goes as a whole.
  EXPECT_EQ(trimWhiteSpace(" \u0301x\t\n"), "x");
  EXPECT_EQ(trimLeadingWhiteSpace("\u3000 x "), "x ");
  EXPECT_EQ(trimTrailingWhiteSpace("---  \t"), "---");
  // CR LF is one character here and goes as a whole, leaving no CR behind.
  EXPECT_EQ(trimTrailingWhiteSpace("x\r\n"), "x");
  EXPECT_EQ(trimWhiteSpace("\u2029"), "");
}

TEST(WhiteSpaceTest, SplittingCollapsingAndBlankLines) {
  // Runs of white space count as one separator, and those at either end give no empty pieces.
  EXPECT_EQ(splitAtWhiteSpace("  a\u3000b\n\nc\u2029 \u00A0"), (Views{"a", "b", "c"}));
  // No pieces at all, unlike splitLines, which gives one empty line for an empty text.
  EXPECT_EQ(splitAtWhiteSpace(""), Views{});
  EXPECT_EQ(splitAtWhiteSpace("one"), Views{"one"});
  EXPECT_EQ(collapseWhiteSpace("  Copied:\t two\r\n lines  "), "Copied: two lines");
  EXPECT_EQ(collapseWhiteSpace("caf\u00E9 \u2028 \U0001F600"), "caf\u00E9 \U0001F600");
  // Marks that followed white space would make the joining space a
  // white-space character with marks; they go with the white space.
  EXPECT_EQ(collapseWhiteSpace("a\t\u0308"), "a");
  EXPECT_EQ(collapseWhiteSpace("a\t\u0308\u0301\tb"), "a b");
  EXPECT_EQ(collapseWhiteSpace("a\t\u0308x"), "a x");
  // The mark at the start follows no white space, so it is ordinary text and is kept.
  EXPECT_EQ(collapseWhiteSpace("\u0308 a"), "\u0308 a");
  EXPECT_EQ(collapseWhiteSpace("cafe\u0301  au\tlait"), "cafe\u0301 au lait");

  EXPECT_TRUE(isBlank(""));
  EXPECT_TRUE(isBlank(" \t\u3000\r\n"));
  EXPECT_FALSE(isBlank(" x "));
  // A zero width space shows nothing but is not in the white-space set, so a text holding one is
  // not blank.
  EXPECT_FALSE(isBlank("\u200B"));
}

TEST(LinesTest, SplitsAtEveryNewlineWithCrLfOnce) {
  struct Case {
    const char* name;
    std::string text;
    Views lines;
  };
  // A text with n breaks gives n + 1 lines, the last of them empty when the text ends in a break.
  // CR takes in an LF only when it comes directly after, so CR CR LF is two breaks with an empty
  // line between them.
  const Case cases[] = {
      {"empty text is one empty line", "", {""}},
      {"no break", "abc", {"abc"}},
      {"each kind", "a\nb\rc\r\nd\ve\ff\u0085g\u2028h\u2029i", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
      {"trailing break gives an empty last line", "a\n", {"a", ""}},
      {"empty lines kept", "\r\n\r\n", {"", "", ""}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"non-ASCII content", "\u00E9t\u00E9\u2028\U0001F600", {"\u00E9t\u00E9", "\U0001F600"}},
      {"NBSP is no break", "a\u00A0b", {"a\u00A0b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.name;
}

TEST(LinesTest, LineFeedSplitterAndPlainHelpers) {
  // Here LF is the one separator: the CR before it stays on its line, and U+2028 does not split.
  EXPECT_EQ(splitAtLineFeeds("a\r\nb\u2028c\n"), (Views{"a\r", "b\u2028c", ""}));
  EXPECT_EQ(splitAtLineFeeds(""), Views{""});
  EXPECT_EQ(splitOn("a, b,,c", ","), (Views{"a", " b", "", "c"}));
  // An empty separator is found nowhere and leaves the text as one piece.
  EXPECT_EQ(splitOn("abc", ""), Views{"abc"});
  EXPECT_EQ(join({"a", "b", "c"}, " \u00B7 "), "a \u00B7 b \u00B7 c");
  EXPECT_EQ(join({}, ","), "");
  // What was put in is not searched again; otherwise the "&" of each "&amp;" would be replaced
  // without end.
  EXPECT_EQ(replacingAll("a&b&&", "&", "&amp;"), "a&amp;b&amp;&amp;");
  // Matches are taken from the left and do not overlap: the first two letters become "b" and the
  // third is left over.
  EXPECT_EQ(replacingAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replacingAll("abc", "", "x"), "abc");
}

TEST(LocalizedOrderTest, NumericCaseInsensitiveAndLocaleAware) {
  const Locale english("en_US");
  // Runs of digits compare as numbers, 2 before 10; character by character, the "1" of 10 would
  // come first.
  EXPECT_EQ(localizedStandardCompare("File 2", "File 10", english), std::weak_ordering::less);
  EXPECT_EQ(localizedStandardCompare("apple", "Banana", english), std::weak_ordering::less);
  EXPECT_EQ(localizedStandardCompare("r\u00E9sum\u00E9", "resume", english), std::weak_ordering::greater);
  EXPECT_EQ(localizedStandardCompare("same", "same", english), std::weak_ordering::equivalent);
  // The two spellings of é are equivalent, not merely neighbours, so the order agrees with
  // canonical equality.
  EXPECT_EQ(localizedStandardCompare("caf\u00E9", "cafe\u0301", english), std::weak_ordering::equivalent);
  // Case only breaks ties: "a" and "A" differ, but both sort before "b".
  EXPECT_NE(localizedStandardCompare("a", "A", english), std::weak_ordering::equivalent);
  EXPECT_EQ(localizedStandardCompare("A", "b", english), std::weak_ordering::less);

  // The locale is an input: Swedish puts ä after z, German beside a.
  EXPECT_EQ(localizedStandardCompare("\u00E4", "z", Locale("de_DE")), std::weak_ordering::less);
  EXPECT_EQ(localizedStandardCompare("\u00E4", "z", Locale("sv_SE")), std::weak_ordering::greater);

  std::vector<std::string> names = {"Note 10", "note 9", "Alpha", "note 1"};
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return localizedStandardCompare(a, b, english) < 0;
  });
  // Numbers and letters decide before case does: "Note 10" comes last because 10 is above 9, in
  // spite of its capital.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "note 1", "note 9", "Note 10"}));
}

}  // namespace
}  // namespace wf
