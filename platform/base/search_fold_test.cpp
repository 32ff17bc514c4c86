#include "platform/base/search_fold.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>

#include "platform/base/text.h"

namespace wf {
namespace {

// The full rule a search folds texts by: ICU's lower-casing of the root
// locale, then ICU's NFC.
std::string lowercasedThenNfcByIcu(std::string_view text) {
  std::string lowered;
  icu::StringByteSink<std::string> lowerSink(&lowered, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), lowerSink,
                            nullptr, status);
  EXPECT_TRUE(U_SUCCESS(status));
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(lowered.size()));
  normalizer->normalizeUTF8(0, icu::StringPiece(lowered.data(), static_cast<int32_t>(lowered.size())), sink, nullptr,
                            status);
  EXPECT_TRUE(U_SUCCESS(status));
  return out;
}

// The fold in one pass gives what the full rule gives, whatever mix of
// scripts, combining marks, special casings and broken bytes a text holds;
// where it folds in place, the fold is as long as the text.
TEST(SearchFoldTest, GivesWhatLowerCasingThenNfcGives) {
  static const std::vector<std::string> pieces = {
      "The QUICK brown fox JUMPS over ", "caf\u00E9 ", "CAF\u00C9", "cafe\u0301", "e", "\u0301", "\u0327", "\u0345",
      "\u0130", "\u0131", "I", "\u00DF", "\u1E9E", "SS", "\u03A3", "\u039F\u0394\u039F\u03A3", "\u03C2", " ",
      "\u0386", "\u03AC", "\u03B1\u0301", "\u1F08", "\u0390", "\u0414\u043E\u043C", "\u0419", "\u0418\u0306",
      "\u212A", "\u2126", "\u023A", "\u017F", "\u01C5", "\u0340", "\u0958", "\u05D0\u05B8", "\u0627\u0653",
      "\uFF21", "\u10A0", "\u13A0", "\u1E00", "\u2160", "\u201CQuoted\u201D \u2014 ", "\u6F22\u5B57", "\uAC00",
      "\u1100\u1161\u11A8", "\u11A8", "\U0001F600", "\U00010400", "\U0001D400", "\xC3", "\xFF", "\xE2\x80",
      "\xF0\x9F", "\xED\xA0\x80", "\r\n", "1", ".", "WORDS IN CAPITALS, THEN MORE "};
  std::mt19937 random(20260315);
  std::uniform_int_distribution<std::size_t> length(0, 12), piece(0, pieces.size() - 1);
  for (int i = 0; i < 30'000; ++i) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
    const std::string expected = lowercasedThenNfcByIcu(text);
    ASSERT_EQ(lowercasedNfc(text), expected) << testing::PrintToString(text);
    std::string inPlace(text.size(), '\0');
    if (lowercasedNfcInPlace(text, inPlace.data())) {
      ASSERT_EQ(inPlace, expected) << testing::PrintToString(text);
    }
  }
}

// Every code point, alone and between letters, folds as the full rule folds
// it: the one-pass fold's view of each is the full rule's.
TEST(SearchFoldTest, EveryCodePointFoldsByTheFullRules) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string alone;
    appendUtf8(alone, c);
    for (const std::string& text : {alone, "Ab" + alone, alone + "Cd", "Ab" + alone + "Cd"}) {
      if (lowercasedNfc(text) != lowercasedThenNfcByIcu(text)) {
        ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c) << " in " << testing::PrintToString(text);
        return;
      }
    }
  }
}

}  // namespace
}  // namespace wf
