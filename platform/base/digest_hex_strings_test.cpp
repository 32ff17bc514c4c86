/*
 * Checks the split digest against the well-known SHA-256 of "abc" and against a digest filled in
 * by hand.
 */
#include "platform/base/digest_hex_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace wf {
namespace {

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& text : texts) out += text;
  return out;
}

TEST(DigestHexStrings, OneTwoDigitTextPerByte) {
  const auto texts = digestHexStrings(sha256("abc"));
  ASSERT_EQ(texts.size(), 32u);
  EXPECT_EQ(texts.front(), "ba");
  EXPECT_EQ(joined(texts), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DigestHexStrings, SmallBytesKeepTheirLeadingZero) {
  // The other bytes start as zero. 0x0a has to give "0a" rather than "a", or the joined text would
  // fall short of 64 digits.
  Sha256Digest digest{};
  digest[0] = 0x0a;
  digest[1] = 0x00;
  digest[31] = 0xff;
  const auto texts = digestHexStrings(digest);
  ASSERT_EQ(texts.size(), 32u);
  EXPECT_EQ(texts[0], "0a");
  EXPECT_EQ(texts[1], "00");
  EXPECT_EQ(texts[31], "ff");
  for (const auto& text : texts) EXPECT_EQ(text.size(), 2u);
  EXPECT_EQ(joined(texts).size(), 64u);
}

}  // namespace
}  // namespace wf
