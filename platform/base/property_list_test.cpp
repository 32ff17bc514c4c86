/*
 * Checks how property lists are read and written by sending values through serializePropertyList
 * and parsePropertyList and comparing the results, and by feeding the parser bytes built by hand
 * that no serializer would write. Small builders at namespace scope assemble XML text or binary
 * objects, and tables of named cases run them, with SCOPED_TRACE saying which case failed.
 * Refusals are mostly compared by exact error text, so a case fails if a different check refuses
 * its input. Two tests also read a running count of libplist array steps, so they compare the
 * count before and after a call.
 */
#include "platform/base/property_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/property_list_limits.h"
#include "tests/support/hand_built_binary_plist.h"
#include "tests/support/libplist_array_steps.h"

namespace wf {
namespace {

using Type = PropertyValue::Type;

// Binary object types.
constexpr unsigned dataType = 0x4;
// In the binary form a marker byte carries the type in its high four bits and a count in the low
// four, so an ASCII string of one character starts with 0x51. A low half of 0xF means the count
// follows as an integer object.
constexpr unsigned asciiType = 0x5;
constexpr unsigned utf16Type = 0x6;
constexpr unsigned arrayType = 0xA;
constexpr unsigned dictionaryType = 0xD;

// One value of every type, with the edges each type has.
PropertyValue everyType(bool fractionalDates) {
  PropertyValue::Dictionary nested{
      {"empty array", PropertyValue::array({})},
      {"empty dictionary", PropertyValue::dictionary({})},
      {"list", PropertyValue::array({PropertyValue::integer(1), PropertyValue::string("two"),
                                     PropertyValue::boolean(false), PropertyValue::real(4.5)})},
  };
  PropertyValue::Dictionary all{
      {"text", PropertyValue::string("plain")},
      {"empty text", PropertyValue::string("")},
      {"markup", PropertyValue::string("a <b> & \"c\" 'd' ]]>")},
      {"unicode", PropertyValue::string("caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x80\xA8 Z\xCC\x8C")},
      {"controls", PropertyValue::string("tab\tline\nreturn\r end")},
      {"zero", PropertyValue::integer(0)},
      {"negative", PropertyValue::integer(-5)},
      {"int64 min", PropertyValue::integer(std::numeric_limits<std::int64_t>::min())},
      {"int64 max", PropertyValue::integer(std::numeric_limits<std::int64_t>::max())},
      {"whole real", PropertyValue::real(2.0)},
      {"tenth", PropertyValue::real(0.1)},
      {"huge", PropertyValue::real(1e300)},
      {"tiny", PropertyValue::real(-2.5e-310)},
      {"true", PropertyValue::boolean(true)},
      {"false", PropertyValue::boolean(false)},
      {"date", PropertyValue::date(Date{fractionalDates ? 795038400.123456789 : 795038400.0})},
      {"date before 2001", PropertyValue::date(Date{fractionalDates ? -99.5 : -86400.0})},
      {"bytes", PropertyValue::data(std::string("\x00\x01\xFF\x7F", 4))},
      {"json", PropertyValue::data(R"([{"id":"A"}])")},
      {"empty bytes", PropertyValue::data(std::string())},
      {"", PropertyValue::string("empty key")},
      {"k\xC3\xA9y", PropertyValue::dictionary(nested)},
  };
  return PropertyValue::dictionary(std::move(all));
}

// Equality of the whole tree is the check, so a value added to everyType is covered in both forms
// at once. It has to be one that both forms can hold exactly.
TEST(PropertyList, EveryTypeRoundTripsThroughBothForms) {
  struct Case {
    const char* name;
    PropertyListFormat format;
    bool fractionalDates;
  };
  for (const Case& c : {Case{"xml", PropertyListFormat::xml, false}, Case{"binary", PropertyListFormat::binary, true}}) {
    SCOPED_TRACE(c.name);
    PropertyValue original = everyType(c.fractionalDates);
    auto bytes = serializePropertyList(original, c.format);
    ASSERT_TRUE(bytes) << bytes.error().description();
    // The comparison works both ways: the binary form must begin with the magic bytes and the XML
    // form must not.
    EXPECT_EQ(bytes->starts_with("bplist00"), c.format == PropertyListFormat::binary);
    auto parsed = parsePropertyList(*bytes);
    ASSERT_TRUE(parsed) << parsed.error().description();
    EXPECT_EQ(*parsed, original);
  }
}

// The same text is stored once as data and once as a string, so a reader that merged the two types
// would be caught by the inequality at the end as well as by the type checks.
TEST(PropertyList, TypesAreKeptApart) {
  // 2.0 stays a real, 1 stays an integer, true stays a Bool, bytes stay data.
  PropertyValue::Dictionary values{{"real", PropertyValue::real(2.0)},
                                   {"integer", PropertyValue::integer(1)},
                                   {"bool", PropertyValue::boolean(true)},
                                   {"data", PropertyValue::data("text")},
                                   {"string", PropertyValue::string("text")}};
  for (auto format : {PropertyListFormat::xml, PropertyListFormat::binary}) {
    auto parsed = parsePropertyList(*serializePropertyList(PropertyValue::dictionary(values), format));
    ASSERT_TRUE(parsed);
    const auto& d = *parsed->asDictionary();
    EXPECT_EQ(d.at("real").type(), Type::real);
    EXPECT_EQ(d.at("integer").type(), Type::integer);
    EXPECT_EQ(d.at("bool").type(), Type::boolean);
    EXPECT_EQ(d.at("data").type(), Type::data);
    EXPECT_EQ(d.at("string").type(), Type::string);
    EXPECT_NE(d.at("data"), d.at("string"));
  }
}

TEST(PropertyList, BinaryKeepsDatesExactlyAndXmlWritesWholeSeconds) {
  // Three quarters of a second is exact in a double, so the binary comparison can be strict. It
  // also separates cutting from rounding in XML: cutting gives 20:00:00, while rounding would give
  // 20:00:01.
  Date instant{795038400.75};
  auto binary = parsePropertyList(*serializePropertyList(PropertyValue::date(instant), PropertyListFormat::binary));
  ASSERT_TRUE(binary);
  EXPECT_EQ(*binary->asDate(), instant);

  auto xml = serializePropertyList(PropertyValue::date(instant), PropertyListFormat::xml);
  ASSERT_TRUE(xml);
  EXPECT_NE(xml->find("<date>2026-03-12T20:00:00Z</date>"), std::string::npos) << *xml;
}

TEST(PropertyList, NonFiniteRealsSurviveTheBinaryForm) {
  PropertyValue values = PropertyValue::array({PropertyValue::real(std::numeric_limits<double>::infinity()),
                                               PropertyValue::real(-std::numeric_limits<double>::infinity())});
  auto parsed = parsePropertyList(*serializePropertyList(values, PropertyListFormat::binary));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, values);
  // NaN is unequal to itself, so it can't be part of the array compared above. It travels alone
  // and is tested with isnan.
  auto nan = parsePropertyList(
      *serializePropertyList(PropertyValue::real(std::numeric_limits<double>::quiet_NaN()), PropertyListFormat::binary));
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan->asReal()));
}

TEST(PropertyList, ReadsXmlWrittenByOtherTools) {
  // Apple's layout: DOCTYPE, indentation, <true/>, data split over lines.
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Ansi 0 Color</key>
	<dict>
		<key>Blue Component</key>
		<real>0.25490196078431371</real>
		<key>Color Space</key>
		<string>sRGB</string>
	</dict>
	<key>shortcutsVersion</key>
	<integer>13</integer>
	<key>isActive</key>
	<true/>
	<key>shortcuts</key>
	<data>
	W3siaWQiOiJ
	BIn1d
	</data>
	<key>when</key>
	<date>2024-01-02T03:04:05Z</date>
</dict>
</plist>
)";
  auto parsed = parsePropertyList(xml);
  ASSERT_TRUE(parsed) << parsed.error().description();
  const auto& d = *parsed->asDictionary();
  // The literal is the same decimal text as in the XML, so both must turn into the same nearest
  // double and exact equality is fair.
  EXPECT_EQ(*d.at("Ansi 0 Color").asDictionary()->at("Blue Component").asReal(), 0.25490196078431371);
  EXPECT_EQ(*d.at("Ansi 0 Color").asDictionary()->at("Color Space").asString(), "sRGB");
  EXPECT_EQ(*d.at("shortcutsVersion").asInteger(), 13);
  EXPECT_EQ(*d.at("isActive").asBoolean(), true);
  // The base64 text is split in the middle of a group of four, with tabs and line breaks between,
  // so this holds only if white space is skipped before decoding.
  EXPECT_EQ(*d.at("shortcuts").asData(), R"([{"id":"A"}])");
  // 2024-01-02 is 8,401 days after 2001-01-01, which is 725,846,400 seconds, and 03:04:05 adds
  // 11,045.
  EXPECT_EQ(d.at("when").asDate()->secondsSinceReferenceDate, 725857445.0);
}

// A binary list of one dictionary whose one key is the string object
// `key` (marker byte included) and whose value is the integer 1.
std::string binaryWithKey(const std::string& key) {
  std::string bytes = "bplist00";
  bytes += std::string("\xD1\x01\x02", 3);  // object 0: a dictionary, key 1, value 2
  std::size_t keyOffset = bytes.size();
  bytes += key;  // object 1
  std::size_t valueOffset = bytes.size();
  bytes += std::string("\x10\x01", 2);  // object 2: the integer 1
  std::size_t table = bytes.size();
  bytes += static_cast<char>(8);
  bytes += static_cast<char>(keyOffset);
  bytes += static_cast<char>(valueOffset);
  // The trailer's numbers are big-endian, so a small value goes in the last byte of its eight-byte
  // field. Bytes 16 to 23 stay zero, which names object 0, the dictionary, as the top.
  std::string trailer(32, '\0');
  trailer[6] = 1;   // offset size
  trailer[7] = 1;   // object reference size
  trailer[15] = 3;  // objects
  trailer[31] = static_cast<char>(table);
  return bytes + trailer;
}

TEST(PropertyList, RefusesWhatIsNotAPropertyList) {
  auto binary = *serializePropertyList(PropertyValue::dictionary({{"a", PropertyValue::integer(1)}}),
                                       PropertyListFormat::binary);
  // A control for the hand-built bytes: with an ordinary key the same layout parses, so the
  // refusal of the NUL key below comes from the key and not from a malformed file. The literal is
  // split because "\x51a" would be read as one longer hex escape.
  ASSERT_EQ(parsePropertyList(binaryWithKey(std::string("\x51" "a", 2))),
            PropertyValue::dictionary({{"a", PropertyValue::integer(1)}}));
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each case has to come back as an error with some text, whatever the wording. The truncated
  // case loses its last ten bytes, so the final 32 bytes no longer line up with a trailer.
  const Case cases[] = {
      {"empty", ""},
      {"garbage", "not a property list at all"},
      {"old text form", "{ isActive = YES; dateFormat = \"yyyy\"; }"},
      {"unfinished xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
      {"truncated binary", binary.substr(0, binary.size() - 10)},
      {"binary header only", "bplist00"},
      {"invalid utf-8 in xml", "<plist version=\"1.0\"><dict><key>a</key><string>\xFF\xFE</string></dict></plist>"},
      // A key holding NUL must be refused, never reach libplist's key
      // accessor (which aborts on it).
      {"binary UTF-16 key holding NUL", binaryWithKey(std::string("\x62\0a\0\0", 5))},
      {"xml key holding NUL", "<plist version=\"1.0\"><dict><key>a&#0;b</key><integer>1</integer></dict></plist>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parsePropertyList(c.bytes);
    EXPECT_FALSE(parsed);
    if (!parsed) {
      EXPECT_FALSE(parsed.error().description().empty());
    }
  }
}

// Writing is refused in both forms for the same values, even where one form could store the bytes,
// so whether a value can be saved does not depend on the format chosen. checkPropertyList has to
// agree with both serializers; a rule added to one belongs in all three.
TEST(PropertyList, RefusesToWriteWhatCannotBeReadBack) {
  struct Case {
    const char* name;
    PropertyValue value;
  };
  // Strings with NUL are built with a length so that the NUL gets in. The bytes ED A0 80 would
  // decode to U+D800, half of a surrogate pair, which UTF-8 doesn't allow. The bad values also sit
  // inside arrays and nested dictionaries, so a check of the top level alone would not pass.
  const Case cases[] = {
      {"NUL in a string", PropertyValue::string(std::string("a\0b", 3))},
      {"invalid UTF-8 in a string", PropertyValue::string("\xC3\x28")},
      {"encoded surrogate", PropertyValue::array({PropertyValue::string("\xED\xA0\x80")})},
      {"invalid UTF-8 in a key", PropertyValue::dictionary({{"\xFF", PropertyValue::integer(1)}})},
      {"NUL in a nested key",
       PropertyValue::dictionary({{"a", PropertyValue::dictionary({{std::string("b\0", 2), PropertyValue::integer(1)}})}})},
      {"non-finite date", PropertyValue::date(Date{std::numeric_limits<double>::infinity()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(checkPropertyList(c.value));
    EXPECT_FALSE(serializePropertyList(c.value, PropertyListFormat::xml));
    EXPECT_FALSE(serializePropertyList(c.value, PropertyListFormat::binary));
  }
  // Bytes are bytes: NUL and invalid UTF-8 are fine in data.
  EXPECT_TRUE(checkPropertyList(PropertyValue::data(std::string("\0\xFF", 2))));
}

// A binary list of arrays only: object i holds the references in
// `arrays[i]`; object 0 is the top. References and offsets take four bytes.
std::string binaryArrays(const std::vector<std::vector<std::uint32_t>>& arrays) {
  std::vector<std::string> objects;
  for (const auto& references : arrays) {
    std::string object = test::binaryPlistMarker(arrayType, references.size());
    for (auto reference : references) object += test::bigEndian(reference, 4);
    objects.push_back(std::move(object));
  }
  return test::binaryPlist(objects, 4);
}

// `depth` arrays, each inside the one before; the innermost is empty.
std::string nestedBinaryArrays(std::uint32_t depth) {
  std::vector<std::vector<std::uint32_t>> arrays(depth);
  // A depth of 3 gives {1}, {2}, {}. Writing the condition as i + 1 < depth keeps a depth of 0
  // from wrapping around, as depth - 1 would in unsigned arithmetic.
  for (std::uint32_t i = 0; i + 1 < depth; ++i) arrays[i] = {i + 1};
  return binaryArrays(arrays);
}

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

std::string nestedXmlArrays(std::size_t depth) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
  return xml + repeated("<array>", depth) + repeated("</array>", depth) + "</plist>";
}

// Follows the first item of each array and counts the arrays that hold something. The innermost
// empty array isn't counted, so 513 nested arrays give 512. It loops instead of recursing, so
// depth costs no stack.
std::size_t depthOf(const PropertyValue& value) {
  std::size_t depth = 0;
  for (const PropertyValue* inner = &value; inner->asArray() && !inner->asArray()->empty();
       inner = &inner->asArray()->front())
    ++depth;
  return depth;
}

TEST(PropertyList, CraftedNestingIsRefusedBeforeLibplistReadsIt) {
  // Each level refers twice to the next: 2^40 values once expanded.
  std::vector<std::vector<std::uint32_t>> doubling(41);
  // Objects 0 to 39 each refer twice to the next and object 40 is empty. The file has just 41
  // objects, so a limit on objects or on bytes would not notice it; the places have to be counted
  // as they expand.
  for (std::uint32_t i = 0; i < 40; ++i) doubling[i] = {i + 1, i + 1};
  // 4,096 places of one array of 300: more than a million values.
  std::vector<std::vector<std::uint32_t>> wide = {std::vector<std::uint32_t>(4096, 1),
                                                  std::vector<std::uint32_t>(300, 2), {}};

  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const std::string tooDeep = "The property list is nested too deeply.";
  const std::string damaged = "The data isn't a property list in XML or binary form.";
  // The exact message shows which check answered. The attribute case has a > inside quotes, which
  // must not end the tag, and its elements are never closed, yet the answer is about depth and not
  // damage. A cycle counts as damage, not as endless depth.
  const Case cases[] = {
      // Under the size cap of a scheme file, it took seconds and overflowed
      // a small stack.
      {"37,000 nested binary arrays", nestedBinaryArrays(37000), tooDeep},
      {"one binary level too deep", nestedBinaryArrays(514), tooDeep},
      {"200,000 nested XML arrays", nestedXmlArrays(200000), tooDeep},
      {"one XML level too deep", nestedXmlArrays(514), tooDeep},
      {"XML nesting in elements with attributes", "<plist>" + repeated("<dict a='>'>", 600), tooDeep},
      {"a shared array doubling at every level", binaryArrays(doubling), "The property list holds too many values."},
      {"a million values from one shared array", binaryArrays(wide), "The property list holds too many values."},
      {"an array inside itself", binaryArrays({{1}, {0}}), damaged},
      {"a reference past the last object", binaryArrays({{1}, {7}}), damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parsePropertyList(c.bytes);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().description(), c.error);
  }

  // The deepest nesting that is read still is.
  auto deepest = parsePropertyList(nestedBinaryArrays(513));
  ASSERT_TRUE(deepest.has_value()) << deepest.error().description();
  EXPECT_EQ(depthOf(*deepest), 512u);
  auto deepestXml = parsePropertyList(nestedXmlArrays(513));
  ASSERT_TRUE(deepestXml.has_value()) << deepestXml.error().description();
  EXPECT_EQ(depthOf(*deepestXml), 512u);
  // Tags inside comments, text and CDATA nest nothing.
  auto quoted = parsePropertyList("<plist><!--" + repeated("<array>", 1000) + "--><array><string><![CDATA[" +
                                  repeated("<array>", 1000) + "]]></string><string>&lt;array&gt;</string></array></plist>");
  // The 1,000 tags in the comment and the 1,000 in the CDATA section would each pass the depth
  // limit if they were counted. The result has to be an array of exactly two strings.
  ASSERT_TRUE(quoted.has_value()) << quoted.error().description();
  EXPECT_EQ(quoted->asArray()->size(), 2u);
  // A shared object is read at each place, as long as the values stay few.
  EXPECT_EQ(parsePropertyList(binaryArrays({{1, 1, 1}, {2, 2}, {}})),
            PropertyValue::array(std::vector<PropertyValue>(
                3, PropertyValue::array({PropertyValue::array({}), PropertyValue::array({})}))));
}

// The body goes in as it stands, without escaping, so cases can hold broken markup or invalid
// UTF-8.
std::string xmlList(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + std::string(body) + "</plist>";
}

// A dictionary of `keys` distinct keys, each with the value true.
std::string xmlDictionary(std::size_t keys) {
  std::string xml = "<dict>";
  for (std::size_t i = 0; i < keys; ++i) xml += "<key>k" + std::to_string(i) + "</key><true/>";
  return xml + "</dict>";
}

// A string whose text holds `references` references ("&lt;") followed by
// `plain` plain bytes.
std::string xmlReferencesThen(std::size_t references, std::size_t plain) {
  return "<string>" + repeated("&lt;", references) + std::string(plain, 'a') + "</string>";
}

TEST(PropertyList, XmlIsRefusedPastItsBounds) {
  constexpr std::size_t keys = maxXmlDictionaryKeys;
  constexpr std::size_t values = maxPropertyListValues;
  // An array and its items, or an array of dictionaries of one key and
  // value each (three values a dictionary): exactly the value bound.
  const std::string trues = "<array>" + repeated("<true/>", values - 1) + "</array>";
  // Each small dictionary costs three values: itself, its key and its value. Unless the division
  // is exact, the list would end below the bound, and the case with one more value would no longer
  // cross it.
  static_assert((values - 1) % 3 == 0);
  const std::string smallDictionaries = repeated("<dict><key>k</key><true/></dict>", (values - 1) / 3);
  // 8,192 references of four bytes and 16,382 bytes after them: the i-th
  // reference from the end has 4i bytes of references and the plain bytes
  // after it, exactly the bound in all.
  static_assert(8192 * 16382 + 4 * 8192 * 8193 / 2 == maxXmlReferenceShiftBytes);
  const std::string referencesAtBound = xmlReferencesThen(8192, 16382);
  // Each under the bound, together past it.
  const std::string halfPastHalf = xmlReferencesThen(4096, 24575);

  const std::string tooManyValues = "The property list holds too many values.";
  const std::string tooManyKeys = "The property list holds a dictionary with too many keys.";
  const std::string tooManyReferences = "The property list holds text with too many character references.";
  struct Case {
    const char* name;
    std::string bytes;
    // Empty when the list is within its bounds.
    std::string error;
  };
  // The key bound holds for each dictionary on its own, so several full ones may stand side by
  // side or one inside another, while the value bound covers the whole list. In the CDATA case,
  // counting the megabyte in the section as text behind 8,192 references would far exceed the
  // bound.
  const Case cases[] = {
      {"a dictionary at the key bound", xmlList(xmlDictionary(keys)), ""},
      {"one key past the bound", xmlList(xmlDictionary(keys + 1)), tooManyKeys},
      {"dictionaries at the key bound side by side", xmlList("<array>" + repeated(xmlDictionary(keys), 3) + "</array>"),
       ""},
      {"a dictionary at the key bound holding one", xmlList("<dict><key>inner</key>" + xmlDictionary(keys) +
                                                            xmlDictionary(keys - 1).substr(6)),
       ""},
      {"one key past the bound in a nested dictionary",
       xmlList("<array><dict><key>inner</key>" + xmlDictionary(keys + 1) + "</dict></array>"), tooManyKeys},
      {"values at the bound", xmlList(trues), ""},
      {"one value past the bound", xmlList(trues.substr(0, trues.size() - 8) + "<true/><false/></array>"),
       tooManyValues},
      {"values at the bound counting keys", xmlList("<array>" + smallDictionaries + "</array>"), ""},
      {"one value past the bound counting keys", xmlList("<array>" + smallDictionaries + "<true/></array>"),
       tooManyValues},
      {"references at the bound", xmlList(referencesAtBound), ""},
      {"references one byte past the bound", xmlList(xmlReferencesThen(8192, 16383)), tooManyReferences},
      {"references past the bound in two texts", xmlList("<array>" + halfPastHalf + halfPastHalf + "</array>"),
       tooManyReferences},
      // A text ends at a CDATA section or a comment, as libplist reads it.
      {"references before a CDATA section",
       xmlList("<string>" + repeated("&lt;", 8192) + "<![CDATA[" + std::string(1 << 20, 'a') + "]]></string>"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lists within the bounds are given to the limit check alone, which tests just the counting.
    // Lists past them go through parsePropertyList, which shows that the parser applies the check
    // and reports its message.
    if (c.error.empty()) {
      auto checked = checkPropertyListLimits(c.bytes);
      EXPECT_TRUE(checked.has_value()) << checked.error().description();
    } else {
      auto parsed = parsePropertyList(c.bytes);
      EXPECT_FALSE(parsed.has_value());
      if (!parsed) {
        EXPECT_EQ(parsed.error().description(), c.error);
      }
    }
  }

  // libplist reads what the bounds count alike.
  auto atKeyBound = parsePropertyList(xmlList(xmlDictionary(keys)));
  ASSERT_TRUE(atKeyBound.has_value()) << atKeyBound.error().description();
  EXPECT_EQ(atKeyBound->asDictionary()->size(), keys);
  auto atShiftBound = parsePropertyList(xmlList(referencesAtBound));
  ASSERT_TRUE(atShiftBound.has_value()) << atShiftBound.error().description();
  EXPECT_EQ(*atShiftBound->asString(), std::string(8192, '<') + std::string(16382, 'a'));
}

// The cost is counted in steps and not timed, so the result doesn't depend on the machine. Going
// back to the start for each item would take about 31 billion steps for 250,000 items, against the
// 250,001 allowed.
TEST(PropertyList, BinaryArraysAreReadInOnePass) {
  // libplist walks a parsed binary array from its start for each item asked
  // for by position: a quarter of a million items took over a minute.
  const PropertyValue yes = PropertyValue::boolean(true);
  const PropertyValue row = PropertyValue::array(std::vector<PropertyValue>(500, yes));
  struct Case {
    const char* name;
    std::string bytes;
    PropertyValue expected;
    // One step per item and one per array to find its end.
    std::uint64_t steps;
  };
  // In the second case the outer array takes 500 steps, the rows 500 * 500, and finding the ends
  // 501, one for the outer array and one for each of the 500 places of the row. The row is a
  // single object in the file but is walked at each place.
  const Case cases[] = {
      {"one true in 250,000 places", test::binaryPlistReferringTo("\x09", 250'000),
       PropertyValue::array(std::vector<PropertyValue>(250'000, yes)), 250'000 + 1},
      {"an array of 500 in 500 places",
       test::binaryPlist({test::binaryPlistMarker(arrayType, 500) + std::string(500, '\x01'),
                          test::binaryPlistMarker(arrayType, 500) + std::string(500, '\x02'), "\x09"},
                         1),
       PropertyValue::array(std::vector<PropertyValue>(500, row)), 500 + 500 * 500 + 501},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter runs on across calls, so only the difference belongs to this parse. The second
    // reading is taken before the comparisons below.
    const std::uint64_t before = test::libplistArraySteps();
    auto parsed = parsePropertyList(c.bytes);
    const std::uint64_t steps = test::libplistArraySteps() - before;
    ASSERT_TRUE(parsed.has_value()) << parsed.error().description();
    EXPECT_EQ(*parsed, c.expected);
    EXPECT_LE(steps, c.steps);
  }
}

std::string asciiObject(const std::string& text) { return test::binaryPlistMarker(asciiType, text.size()) + text; }

// A dictionary of `entries` entries, all under the key `key` (object 1)
// with the value 1 (object 2).
std::string binaryDictionaryOfOneKey(const std::string& key, std::size_t entries) {
  // A binary dictionary lists all its key references first and then all its value references, so
  // the ones come before the twos. The entries repeat one key, which means the key's text is
  // referred to once for each entry although it is stored once.
  return test::binaryPlist({test::binaryPlistMarker(dictionaryType, entries) + std::string(entries, '\x01') +
                                std::string(entries, '\x02'),
                            asciiObject(key), "\x10\x01"},
                           1);
}

// A colour file as Apple's writer lays it out: twenty colour dictionaries
// sharing their four keys, one colour space and one component value.
std::string binarySharedColourKeys() {
  const std::vector<std::string> componentKeys = {"Red Component", "Green Component", "Blue Component", "Color Space"};
  constexpr std::size_t colours = 20;
  // Objects are numbered in the order they are pushed: 0 is the top, 1 to 20 the colour names, 21
  // to 40 the colours, 41 to 44 the component keys, 45 the real and 46 the colour space. A push
  // moved or added below shifts these numbers, and the references would then point at the wrong
  // objects.
  const std::size_t firstColour = 1 + colours;
  const std::size_t firstComponentKey = firstColour + colours;
  const std::size_t component = firstComponentKey + componentKeys.size();
  std::vector<std::string> objects;
  std::string top = test::binaryPlistMarker(dictionaryType, colours);
  for (std::size_t i = 0; i < colours; ++i) top += static_cast<char>(1 + i);
  for (std::size_t i = 0; i < colours; ++i) top += static_cast<char>(firstColour + i);
  objects.push_back(top);
  for (std::size_t i = 0; i < colours; ++i) objects.push_back(asciiObject("Ansi " + std::to_string(i) + " Color"));
  std::string colour = test::binaryPlistMarker(dictionaryType, componentKeys.size());
  for (std::size_t i = 0; i < componentKeys.size(); ++i) colour += static_cast<char>(firstComponentKey + i);
  // Three references to the real and one to the colour space, in the same order as componentKeys,
  // which pairs "Color Space" with "sRGB".
  colour += std::string(3, static_cast<char>(component)) + static_cast<char>(component + 1);
  for (std::size_t i = 0; i < colours; ++i) objects.push_back(colour);
  for (const auto& key : componentKeys) objects.push_back(asciiObject(key));
  objects.push_back(std::string("\x23\x3F\xE0\0\0\0\0\0\0", 9));  // the real 0.5
  objects.push_back(asciiObject("sRGB"));
  return test::binaryPlist(objects, 1);
}

TEST(PropertyList, SharedObjectsStandForNoMoreBytesThanTheFileAllows) {
  // 128 KiB of data referred to from 20,000 places: a file of 151 KB that
  // libplist and the value tree would each copy to 2.6 GB.
  const std::string wideData = test::binaryPlistReferringTo(test::binaryPlistData(128 << 10), 20000);
  ASSERT_LT(wideData.size(), 152'000u);
  // 300 places of an array that refers to 1 KiB of data from 300 places.
  const std::string sharedArray = test::binaryPlist({test::binaryPlistMarker(arrayType, 300) + std::string(300, '\x01'),
                                                     test::binaryPlistMarker(arrayType, 300) + std::string(300, '\x02'),
                                                     test::binaryPlistData(1024)},
                                                    1);
  // A file of 124 bytes and the data object's: 64 places of 16 KiB are
  // within the megabyte any file may hold, one byte more is not; 5 places
  // of 300 KiB are past that megabyte but within sixteen times the file.
  const std::string withinBound = test::binaryPlistReferringTo(test::binaryPlistData(16 << 10), 64);
  const std::string pastBound = test::binaryPlistReferringTo(test::binaryPlistData((16 << 10) + 1), 64);
  ASSERT_EQ(withinBound.size(), 124u + (16 << 10));
  const std::string withinMultiple = test::binaryPlistReferringTo(test::binaryPlistData(300 << 10), 5);

  struct Case {
    const char* name;
    std::string bytes;
  };
  // Data, ASCII text, UTF-16 text and dictionary keys each get a case, as each is copied wherever
  // it is referred to. The key case counts even though its entries all share one key and could
  // leave only one in a dictionary.
  const Case refused[] = {
      {"data in 20,000 places", wideData},
      {"text in many places", test::binaryPlistReferringTo(asciiObject(std::string(4096, 't')), 1000)},
      {"UTF-16 text in many places",
       test::binaryPlistReferringTo(test::binaryPlistMarker(utf16Type, 2048) + std::string(4096, 'u'), 1000)},
      {"one key in many entries", binaryDictionaryOfOneKey(std::string(4096, 'k'), 1000)},
      {"data in a shared array in many places", sharedArray},
      {"one byte past the bound", pastBound},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    auto parsed = parsePropertyList(c.bytes);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().description(), "The property list is too large.");
  }

  EXPECT_EQ(parsePropertyList(withinBound),
            PropertyValue::array(std::vector<PropertyValue>(64, PropertyValue::data(std::string(16 << 10, '\x7F')))));
  EXPECT_TRUE(parsePropertyList(withinMultiple).has_value());
  EXPECT_EQ(parsePropertyList(test::binaryPlistReferringTo(asciiObject("sRGB"), 8)),
            PropertyValue::array(std::vector<PropertyValue>(8, PropertyValue::string("sRGB"))));
  // An ordinary file that shares keys and values heavily still has to be read, so the limit can't
  // simply forbid sharing. One colour is compared in full to show that each place gets its own
  // complete entries.
  auto colours = parsePropertyList(binarySharedColourKeys());
  ASSERT_TRUE(colours.has_value()) << colours.error().description();
  ASSERT_EQ(colours->asDictionary()->size(), 20u);
  EXPECT_EQ(colours->asDictionary()->at("Ansi 7 Color"),
            PropertyValue::dictionary({{"Red Component", PropertyValue::real(0.5)},
                                       {"Green Component", PropertyValue::real(0.5)},
                                       {"Blue Component", PropertyValue::real(0.5)},
                                       {"Color Space", PropertyValue::string("sRGB")}}));
}

TEST(PropertyList, ABinaryTableOutOfRangeIsRefused) {
  const std::string good = binaryArrays({{1}, {}});
  ASSERT_TRUE(parsePropertyList(good).has_value());
  // Positions are worked out from the end: the trailer is the last 32 bytes, and before it stand
  // two offsets of four bytes each. So table + 4 is the offset of the second object.
  const std::size_t trailer = good.size() - 32;
  const std::size_t table = trailer - 8;
  // Overwrites bytes in place without changing the length, so all other positions stay valid and
  // each case has one field wrong. Patches holding NUL are passed with an explicit length.
  auto patched = [&](std::size_t at, std::string bytes) {
    std::string copy = good;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // In the trailer, byte 6 is the offset size, and the eight-byte fields at 8, 16 and 24 are the
  // object count, the top object and the place of the offset table. The patch at 8 replaces the
  // first object with an array claiming 0x7FFFFFFF items, so the count must be compared with the
  // space left before anything is read or reserved by it.
  const Case cases[] = {
      {"an offset inside the header", patched(table + 4, std::string("\0\0\0\x02", 4))},
      {"an offset in the offset table", patched(table + 4, std::string("\0\0\0", 3) + static_cast<char>(table))},
      {"more objects than the file can hold", patched(trailer + 8, std::string("\0\0\0\0\x7F\xFF\xFF\xFF", 8))},
      {"a top object past the last", patched(trailer + 16, std::string("\0\0\0\0\0\0\0\x02", 8))},
      {"the offset table past the trailer", patched(trailer + 24, std::string("\0\0\0\0\0\0\x10\0", 8))},
      {"no offset size", patched(trailer + 6, std::string("\0", 1))},
      {"a count running past the objects", patched(8, "\xAF\x12\x7F\xFF\xFF\xFF")},
      {"data running past the objects", test::binaryPlistReferringTo(test::binaryPlistMarker(dataType, 40) + "ab", 1)},
      {"text running past the objects", test::binaryPlistReferringTo(asciiObject("ab").substr(0, 2), 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parsePropertyList(c.bytes);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().description(), "The data isn't a property list in XML or binary form.");
  }
}

// The entries of `list`'s top-level dictionary under `keys`.
PropertyValue::Dictionary entriesUnder(const PropertyValue& list, const std::vector<std::string_view>& keys) {
  PropertyValue::Dictionary entries;
  for (auto key : keys)
    if (auto it = list.asDictionary()->find(key); it != list.asDictionary()->end()) entries.insert(*it);
  return entries;
}

TEST(PropertyList, EntriesReadAreWhatTheWholeListGives) {
  // "absent" is in none of the lists, so it checks that a missing key is passed over. The accented
  // key leads to a nested dictionary, so whole subtrees are compared too.
  const std::vector<std::string_view> keys = {"text", "k\xC3\xA9y", "date before 2001", "bytes", "absent"};
  struct Case {
    const char* name;
    std::string bytes;
  };
  // With a key given twice, the test doesn't say which value wins. It only demands that reading by
  // entries picks the same one as reading the whole list.
  const Case cases[] = {
      {"xml", *serializePropertyList(everyType(false), PropertyListFormat::xml)},
      {"binary", *serializePropertyList(everyType(true), PropertyListFormat::binary)},
      {"a key given twice in xml",
       xmlList("<dict><key>text</key><integer>1</integer><key>other</key><true/><key>text</key><string>2</string>"
               "</dict>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto whole = parsePropertyList(c.bytes);
    ASSERT_TRUE(whole.has_value()) << whole.error().description();
    const PropertyValue::Dictionary expected = entriesUnder(*whole, keys);
    // Guards against a hollow pass: two empty dictionaries would compare equal without showing
    // anything.
    ASSERT_FALSE(expected.empty());
    auto entries = parsePropertyListEntries(c.bytes, keys);
    ASSERT_TRUE(entries.has_value()) << entries.error().description();
    EXPECT_EQ(*entries, expected);
    EXPECT_EQ(parsePropertyListEntries(c.bytes, {}), PropertyValue::Dictionary{});
  }
}

TEST(PropertyList, EntriesNotReadAreNeverBuilt) {
  // A colour file with one more entry, "Extra": an array that refers
  // 250,000 times to one shared true.
  const std::string file = test::binaryColourFile(250'000);
  const std::vector<std::string_view> colours = {"Ansi 5 Color", "Background Color"};
  // The same colours without the long array give the expected entries, so the large file never has
  // to be read whole here.
  auto plain = parsePropertyList(test::binaryColourFile(0));
  ASSERT_TRUE(plain.has_value()) << plain.error().description();

  std::uint64_t before = test::libplistArraySteps();
  auto read = parsePropertyListEntries(file, colours);
  // Exactly zero steps, not merely few: the array under "Extra" may not even be walked to find its
  // end when its key wasn't asked for.
  EXPECT_EQ(test::libplistArraySteps() - before, 0u);
  ASSERT_TRUE(read.has_value()) << read.error().description();
  EXPECT_EQ(*read, entriesUnder(*plain, colours));

  // Read, the array is walked item by item.
  before = test::libplistArraySteps();
  auto extra = parsePropertyListEntries(file, std::vector<std::string_view>{"Extra"});
  // One step for each item and one for the end. This also proves that the counter notices this
  // array, without which the zero above would mean nothing.
  EXPECT_EQ(test::libplistArraySteps() - before, 250'000u + 1);
  ASSERT_TRUE(extra.has_value()) << extra.error().description();
  EXPECT_EQ(extra->at("Extra").asArray()->size(), 250'000u);
}

// In most cases the fault lies under a key that isn't requested, next to a good "text" entry. The
// entries still have to be refused with the same message as the whole list, so the limits and the
// key check cover the full file whichever keys are asked for.
TEST(PropertyList, EntriesAreRefusedAsTheWholeListIs) {
  const std::vector<std::string_view> keys = {"text"};
  const std::string read = "<key>text</key><true/>";
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      {"empty", "", "The property list is empty."},
      {"damaged", "not a property list at all", "The data isn't a property list in XML or binary form."},
      {"nested too deeply under another key",
       xmlList("<dict>" + read + "<key>other</key>" + repeated("<array>", 600) + repeated("</array>", 600) +
               "</dict>"),
       "The property list is nested too deeply."},
      {"too many keys under another key",
       xmlList("<dict>" + read + "<key>other</key>" + xmlDictionary(maxXmlDictionaryKeys + 1) + "</dict>"),
       "The property list holds a dictionary with too many keys."},
      {"too many values under another key", test::binaryColourFile(maxPropertyListValues),
       "The property list holds too many values."},
      {"another key holding NUL", binaryWithKey(std::string("\x62\0a\0\0", 5)),
       "The property list holds a key that isn't valid UTF-8."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto whole = parsePropertyList(c.bytes);
    ASSERT_FALSE(whole.has_value());
    EXPECT_EQ(whole.error().description(), c.error);
    auto entries = parsePropertyListEntries(c.bytes, keys);
    ASSERT_FALSE(entries.has_value());
    EXPECT_EQ(entries.error().description(), c.error);
  }

  // The array is a valid list by itself, so this refusal belongs to reading by entries alone,
  // which needs a dictionary at the top.
  const std::string array = xmlList("<array><true/></array>");
  ASSERT_TRUE(parsePropertyList(array).has_value());
  EXPECT_EQ(parsePropertyListEntries(array, keys).error().description(), "The property list isn't a dictionary.");

  // What another key's value holds is never looked at.
  const std::string badText = xmlList("<dict>" + read + "<key>other</key><string>\xFF\xFE</string></dict>");
  // The two ways of reading differ here on purpose: the whole list is refused for its invalid
  // UTF-8, while the entries are returned. Success with some keys therefore doesn't mean that the
  // whole list can be parsed.
  ASSERT_FALSE(parsePropertyList(badText).has_value());
  EXPECT_EQ(parsePropertyListEntries(badText, keys), (PropertyValue::Dictionary{{"text", PropertyValue::boolean(true)}}));
}

}  // namespace
}  // namespace wf
