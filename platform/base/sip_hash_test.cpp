#include "platform/base/sip_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace wf {
namespace {

// The key 00 01 ... 0f of the authors' test vectors.
SipHashKey countingKey() {
  SipHashKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  return key;
}

std::vector<std::uint8_t> countingBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

TEST(SipHash, GivesTheAuthorsTestVectors) {
  // The empty message, a 15-byte one (the paper's worked example, which
  // fills a last word but one byte), a 16-byte one (two whole words, the
  // size of an id) and a 63-byte one.
  struct Case {
    std::size_t length;
    std::uint64_t expected;
  };
  for (const Case& c : {Case{0, 0x726fdb47dd0e0e31ULL}, Case{15, 0xa129ca6149be45e5ULL},
                        Case{16, 0x3f2acc7f57c29bdbULL}, Case{63, 0x958a324ceb064572ULL}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(sipHash24(countingKey(), countingBytes(c.length)), c.expected);
  }
}

TEST(SipHash, AnotherKeyGivesAnotherHash) {
  SipHashKey other = countingKey();
  other[15] ^= 1;
  const auto message = countingBytes(16);
  EXPECT_NE(sipHash24(other, message), sipHash24(countingKey(), message));
}

}  // namespace
}  // namespace wf
