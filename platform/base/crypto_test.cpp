#include "platform/base/crypto.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace wf {
namespace {

TEST(Crypto, DigestsMatchTheStandardVectors) {
  struct Case {
    std::string input;
    const char* sha256;
    const char* md5;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog",
       "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
       "7707d6ae4e027c70eea2a935c2296f21"},
      // NUL bytes are hashed, not taken as the end of the input.
      {std::string("\0\xFF", 2), "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8",
       "d07d34efac6328007ad67c7e0a985e00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 20));
    EXPECT_EQ(sha256Hex(c.input), c.sha256);
    EXPECT_EQ(md5Hex(c.input), c.md5);
    EXPECT_EQ(hexLower(sha256(c.input)), c.sha256);
    EXPECT_EQ(hexLower(md5(c.input)), c.md5);
  }
}

TEST(Crypto, HexIsTwoLowerCaseDigitsPerByte) {
  const std::uint8_t bytes[] = {0x00, 0x0F, 0xA0, 0xFF, 0x7C};
  EXPECT_EQ(hexLower(bytes), "000fa0ff7c");
  EXPECT_EQ(hexLower(std::span<const std::uint8_t>()), "");
}

TEST(Crypto, SecureRandomBytesHaveTheLengthAskedForAndDiffer) {
  for (std::size_t n : {0u, 1u, 32u, 100000u}) EXPECT_EQ(secureRandomBytes(n).size(), n);
  std::set<std::string> tokens;
  for (int i = 0; i < 100; ++i) tokens.insert(secureRandomBytes(32));
  EXPECT_EQ(tokens.size(), 100u);
  // A large draw is not all zero (the buffer starts zeroed).
  EXPECT_NE(secureRandomBytes(4096), std::string(4096, '\0'));
}

TEST(Crypto, SecureWipeLeavesOnlyZeros) {
  std::array<std::uint8_t, 4> bytes = {1, 2, 3, 4};
  secureWipe(bytes);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{}));
  std::string text = "9f86d081";
  secureWipe(text);
  EXPECT_EQ(text, std::string(8, '\0'));
  std::string empty;
  secureWipe(empty);
  EXPECT_EQ(empty, "");
}

TEST(Crypto, ConstantTimeEqualsIsPlainEquality) {
  struct Case {
    const char* name;
    std::string a;
    std::string b;
    bool equal;
  };
  const Case cases[] = {
      {"both empty", "", "", true},
      {"same", "0123abcd", "0123abcd", true},
      {"first byte differs", "x123abcd", "0123abcd", false},
      {"last byte differs", "0123abce", "0123abcd", false},
      {"prefix", "0123", "0123abcd", false},
      {"empty against text", "", "a", false},
      {"with NUL", std::string("a\0b", 3), std::string("a\0c", 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(constantTimeEquals(c.a, c.b), c.equal);
    EXPECT_EQ(constantTimeEquals(c.b, c.a), c.equal);
  }
}

}  // namespace
}  // namespace wf
