#include "platform/base/sip_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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

TEST(KeyedTextHash, HashesTextByItsBytesUnderOneKeyPerProcess) {
  const KeyedTextHash hash;
  const std::string uid = "040000008200E00074C5B7101A82E008";
  const std::string_view view = uid;
  EXPECT_EQ(hash(uid), hash(std::string(uid)));
  EXPECT_EQ(hash(view.substr(0, 8)), hash("04000000"));
  EXPECT_EQ(hash(uid), static_cast<std::size_t>(sipHash24(
                           processSipHashKey(), std::span(reinterpret_cast<const std::uint8_t*>(uid.data()), uid.size()))));
  EXPECT_EQ(&processSipHashKey(), &processSipHashKey());
  // A table keyed by strings is searched with a view.
  std::unordered_map<std::string, int, KeyedTextHash, std::equal_to<>> table{{uid, 1}};
  EXPECT_NE(table.find(view), table.end());
}

}  // namespace
}  // namespace wf
