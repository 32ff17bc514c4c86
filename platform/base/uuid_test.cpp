#include "platform/base/uuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace wf {
namespace {

constexpr Uuid::Bytes sampleBytes = {0x5B, 0x0C, 0x7A, 0x52, 0x3E, 0x1D, 0x4F, 0x7B,
                                0x9C, 0x8E, 0x2A, 0x6D, 0x4E, 0x1F, 0x0B, 0x11};

TEST(Uuid, ParsesCanonicalTextInEitherCaseAndWritesUpperCase) {
  for (const char* text : {"5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11", "5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11",
                           "5b0C7a52-3E1d-4F7b-9c8E-2a6D4e1F0b11"}) {
    SCOPED_TRACE(text);
    auto uuid = Uuid::parse(text);
    ASSERT_TRUE(uuid.has_value());
    EXPECT_EQ(uuid->bytes(), sampleBytes);
    EXPECT_EQ(uuid->string(), "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11");
    EXPECT_EQ(uuid->lowercaseString(), "5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11");
  }
}

TEST(Uuid, RefusesEveryOtherForm) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one digit short", "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B1"},
      {"one digit long", "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B111"},
      {"no hyphens", "5B0C7A523E1D4F7B9C8E2A6D4E1F0B11"},
      {"braces", "{5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11}"},
      {"hyphen moved", "5B0C7A5-23E1D-4F7B-9C8E-2A6D4E1F0B11"},
      {"underscore for hyphen", "5B0C7A52_3E1D-4F7B-9C8E-2A6D4E1F0B11"},
      {"letter beyond F", "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B1G"},
      {"leading space", " 5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B1"},
      {"trailing newline", "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B1\n"},
      {"sign in a group", "+B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11"},
      {"embedded NUL", std::string("5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B1\0", 36)},
      {"non-ASCII digit", "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0\xC2\xB2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Uuid::parse(c.text).has_value());
  }
}

TEST(Uuid, BytesAreKeptAsGivenWithoutVersionBits) {
  // Digest-made identifiers must keep all 16 bytes exactly.
  Uuid::Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xF0 + i);
  Uuid uuid(bytes);
  EXPECT_EQ(uuid.bytes(), bytes);
  EXPECT_EQ(uuid.string(), "F0F1F2F3-F4F5-F6F7-F8F9-FAFBFCFDFEFF");
  EXPECT_EQ(Uuid().string(), "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, RandomIdentifiersAreVersion4AndDistinct) {
  std::unordered_set<Uuid> seen;
  for (int i = 0; i < 2000; ++i) {
    Uuid uuid = Uuid::random();
    EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
    EXPECT_EQ(uuid.bytes()[8] >> 6, 0b10);
    EXPECT_EQ(uuid.string()[14], '4');
    EXPECT_EQ(Uuid::parse(uuid.string()), uuid);
    EXPECT_TRUE(seen.insert(uuid).second);
  }
}

TEST(Uuid, ComparesAndHashesByValue) {
  Uuid a = *Uuid::parse("00000000-0000-0000-0000-0000000000FF");
  Uuid b = *Uuid::parse("00000000-0000-0000-0000-000000000100");
  Uuid c = *Uuid::parse("00000000-0000-0000-0000-0000000000ff");
  EXPECT_EQ(a, c);
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);
  EXPECT_LT(Uuid(), a);
  EXPECT_EQ(std::hash<Uuid>{}(a), std::hash<Uuid>{}(c));
  std::unordered_set<Uuid> set{a, b, c};
  EXPECT_EQ(set.size(), 2u);
}

TEST(Uuid, IdsChosenToShareAHashStillSpreadOverTheBuckets) {
  // A notebook file may come from another program. Folding an id's halves
  // as high ^ low * 0x9E3779B97F4A7C15 put every id with high = low * that
  // constant in one bucket, and 20,000 of them made the union merge's map
  // compare each new id with all the others (2 s; 40,000 took 8 s). The
  // hash is keyed afresh in every process, so ids cannot be chosen to share
  // one; these spread as random ids do, a few at most in any bucket.
  constexpr std::uint64_t count = 20000;
  std::unordered_set<Uuid> ids;
  for (std::uint64_t low = 1; low <= count; ++low) {
    const std::uint64_t high = low * 0x9E3779B97F4A7C15ULL;
    Uuid::Bytes bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
      bytes[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
      bytes[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    }
    ids.insert(Uuid(bytes));
  }
  ASSERT_EQ(ids.size(), count);
  std::size_t largest = 0;
  for (std::size_t bucket = 0; bucket < ids.bucket_count(); ++bucket) {
    largest = std::max(largest, ids.bucket_size(bucket));
  }
  EXPECT_LE(largest, 16u);
}

}  // namespace
}  // namespace wf
