#include "platform/base/binary_property_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wf {
namespace {

std::shared_ptr<const PropertyValue> shared(PropertyValue value) {
  return std::make_shared<const PropertyValue>(std::move(value));
}

PropertyValue parsedFile(const BinaryPropertyList::DictionaryFile& file) {
  auto parsed = parsePropertyList(file.bytes());
  EXPECT_TRUE(parsed) << parsed.error().description();
  return parsed.value_or(PropertyValue());
}

// Every length and number at the edges of the widths the form writes them
// in (in the marker, then in one, two, four or eight bytes), and enough
// bytes before the last objects that their offsets need four bytes.
TEST(BinaryPropertyList, ValuesAtEveryWidthReadBack) {
  PropertyValue::Dictionary all;
  for (std::size_t length : {14u, 15u, 255u, 256u, 65535u, 65536u}) {
    const std::string suffix = " " + std::to_string(length);
    all.emplace("data" + suffix, PropertyValue::data(std::string(length, '\xFE')));
    all.emplace("ascii" + suffix, PropertyValue::string(std::string(length, 'a')));
    std::string accented;
    for (std::size_t i = 0; i < length; ++i) accented += "\xC3\xA9";  // one UTF-16 unit each
    all.emplace("utf16" + suffix, PropertyValue::string(accented));
    PropertyValue::Array items(length % 1000, PropertyValue::integer(7));
    all.emplace("array" + suffix, PropertyValue::array(std::move(items)));
  }
  std::string emoji;
  for (int i = 0; i < 20; ++i) emoji += "\xF0\x9F\x98\x80";  // surrogate pairs
  all.emplace("emoji", PropertyValue::string(emoji));
  for (std::int64_t number : {std::int64_t{255}, std::int64_t{256}, std::int64_t{65535}, std::int64_t{65536},
                              std::int64_t{4294967295}, std::int64_t{4294967296}, std::int64_t{-1}})
    all.emplace("integer " + std::to_string(number), PropertyValue::integer(number));
  const PropertyValue value = PropertyValue::dictionary(all);

  auto whole = parsePropertyList(BinaryPropertyList::encode(value));
  ASSERT_TRUE(whole) << whole.error().description();
  EXPECT_EQ(*whole, value);

  std::vector<std::unique_ptr<BinaryPropertyList::Entry>> entries;
  std::vector<const BinaryPropertyList::Entry*> pointers;
  for (const auto& [key, item] : all) {
    entries.push_back(std::make_unique<BinaryPropertyList::Entry>(key, shared(item)));
    pointers.push_back(entries.back().get());
  }
  EXPECT_EQ(parsedFile(BinaryPropertyList::DictionaryFile(pointers)), value);
}

// What the entries are for: encoded once, they serve file after file at
// other places among other entries, their references moved along.
TEST(BinaryPropertyList, EntriesKeptFromOneFileServeTheNext) {
  const PropertyValue nested = PropertyValue::dictionary(
      {{"list", PropertyValue::array({PropertyValue::string("one"), PropertyValue::array({PropertyValue::integer(2)})})},
       {"flag", PropertyValue::boolean(true)}});
  const PropertyValue folders = PropertyValue::array({PropertyValue::string("~/Prompts"), PropertyValue::string("~/Skills")});
  BinaryPropertyList::Entry receipts("mcp.receipts", shared(PropertyValue::data(R"({"A":{}})")));
  BinaryPropertyList::Entry settings("nested", shared(nested));
  BinaryPropertyList::Entry prompts("prompts.folders", shared(folders));
  BinaryPropertyList::Entry format("dateFormat", shared(PropertyValue::string("yyyy-MM-dd")));
  BinaryPropertyList::Entry when("when", shared(PropertyValue::date(Date{795038400.25})));

  const BinaryPropertyList::Entry* first[] = {&settings, &prompts};
  EXPECT_EQ(parsedFile(BinaryPropertyList::DictionaryFile(first)),
            PropertyValue::dictionary({{"nested", nested}, {"prompts.folders", folders}}));

  const BinaryPropertyList::Entry* second[] = {&format, &receipts, &settings, &when, &prompts};
  EXPECT_EQ(parsedFile(BinaryPropertyList::DictionaryFile(second)),
            PropertyValue::dictionary({{"dateFormat", PropertyValue::string("yyyy-MM-dd")},
                                       {"mcp.receipts", PropertyValue::data(R"({"A":{}})")},
                                       {"nested", nested},
                                       {"when", PropertyValue::date(Date{795038400.25})},
                                       {"prompts.folders", folders}}));

  const BinaryPropertyList::DictionaryFile empty(std::span<const BinaryPropertyList::Entry* const>{});
  EXPECT_EQ(parsedFile(empty), PropertyValue::dictionary({}));
}

// A large value is written from where it is kept, not from a copy.
TEST(BinaryPropertyList, ALargeValueIsAPieceOfItsOwn) {
  auto value = shared(PropertyValue::data(std::string(1 << 20, 'x')));
  BinaryPropertyList::Entry entry("mcp.receipts", value);
  const BinaryPropertyList::Entry* entries[] = {&entry};
  BinaryPropertyList::DictionaryFile file(entries);
  bool found = false;
  for (std::string_view piece : file.pieces()) found = found || piece.data() == value->asData()->data();
  EXPECT_TRUE(found);
  EXPECT_EQ(parsedFile(file), PropertyValue::dictionary({{"mcp.receipts", *value}}));
}

}  // namespace
}  // namespace wf
