/*
 * Checks the streaming reader against two references: the tree parser for whole documents, and
 * std::from_chars for single numbers. treeOf drives the reader through its calls and rebuilds a
 * tree, readWhole adds the check for trailing data, and withDoubles brings parseJson's tree to the
 * reader's one number type so that sameBits can compare the two. The remaining tests cover
 * skipping with byte positions, the repeated first error, bit-exact round trips through
 * appendJsonNumber, and the wording of mismatches.
 */
#include "platform/base/json_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/base/json.h"
#include "platform/base/json_string.h"

namespace wf {
namespace {

// The document as the reader hands it out, built into a tree (a repeated
// key keeps its last value, as the tree parser does); numbers as doubles.
Decoded<Json> treeOf(JsonReader& reader) {
  // peek passes white space but consumes nothing of the value, so each branch must make the call
  // that reads or enters that kind. An error at any depth returns straight up through the
  // recursion.
  auto kind = reader.peek();
  if (!kind) return propagate(kind);
  switch (*kind) {
    case JsonReader::Kind::object: {
      Json object = Json::object();
      if (auto entered = reader.enterObject(); !entered) return std::unexpected(entered.error());
      for (;;) {
        auto key = reader.nextKey();
        if (!key) return propagate(key);
        // nextKey has already passed the closing brace when it gives none, so the object is
        // complete and the reader stands just after it.
        if (!*key) return object;
        // The key is a view that lasts only until the next call of the reader. treeOf below makes
        // such calls before the name is used, so it must be copied first.
        std::string name(**key);
        auto value = treeOf(reader);
        if (!value) return value;
        object[name] = std::move(*value);
      }
    }
    case JsonReader::Kind::array: {
      Json array = Json::array();
      if (auto entered = reader.enterArray(); !entered) return std::unexpected(entered.error());
      for (;;) {
        auto more = reader.nextElement();
        if (!more) return propagate(more);
        if (!*more) return array;
        auto value = treeOf(reader);
        if (!value) return value;
        array.push_back(std::move(*value));
      }
    }
    case JsonReader::Kind::string: {
      std::string text;
      if (auto read = reader.readString(text); !read) return std::unexpected(read.error());
      return Json(text);
    }
    case JsonReader::Kind::number: {
      auto number = reader.readNumber();
      if (!number) return propagate(number);
      return Json(*number);
    }
    case JsonReader::Kind::boolean: {
      auto value = reader.readBoolean();
      if (!value) return propagate(value);
      return Json(*value);
    }
    case JsonReader::Kind::null: {
      if (auto read = reader.readNull(); !read) return std::unexpected(read.error());
      return Json(nullptr);
    }
  }
  // Every enumerator returns above; this covers a Kind value outside them.
  return Json();
}

Decoded<Json> readWhole(std::string_view text) {
  JsonReader reader(text);
  auto tree = treeOf(reader);
  if (!tree) return tree;
  // treeOf stops after one value, so for "{} {}" it succeeds with the first object. Only finish
  // looks at what follows and turns the second object into a failure.
  if (auto end = reader.finish(); !end) return std::unexpected(end.error());
  return tree;
}

// The tree parser's document with every number as a double, the one number
// type the reader gives.
Json withDoubles(const Json& value) {
  // An integer the parser keeps exactly is rounded here as the reader must round it:
  // 9007199254740993 (2^53 + 1) becomes 9007199254740992. is_number holds for signed, unsigned and
  // floating values alike.
  if (value.is_number()) return Json(value.get<double>());
  if (value.is_array()) {
    Json array = Json::array();
    for (const Json& element : value) array.push_back(withDoubles(element));
    return array;
  }
  if (value.is_object()) {
    Json object = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) object[it.key()] = withDoubles(it.value());
    return object;
  }
  return value;
}

// Equal, with numbers compared bit for bit (so -0 and 0 differ).
bool sameBits(const Json& a, const Json& b) {
  // The JSON library finds the integer 1 and the double 1.0 equal although their types differ, so
  // the types are compared on their own.
  if (a.type() != b.type()) return false;
  if (a.is_number()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameBits(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // Equal sizes plus each key of a found in b means the same set of keys. Without the size check
    // a member that only b has would go unnoticed.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      // contains must come first: b is const, and operator[] with a missing key on a const object
      // is undefined in the JSON library.
      if (!b.contains(it.key()) || !sameBits(it.value(), b[it.key()])) return false;
    }
    return true;
  }
  return a == b;
}

// The reader takes exactly the documents the tree parser takes, and gives
// the same values.
TEST(JsonReader, AcceptsWhatTheTreeParserAcceptsWithTheSameValues) {
  struct Case {
    const char* name;
    std::string text;
  };
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  std::string deepObjects;
  // 600 opening pieces, a 1 and 600 closing braces are well formed but for their depth, so only
  // the nesting limit can refuse them.
  for (int i = 0; i < 600; ++i) deepObjects += "{\"a\":";
  deepObjects += "1" + std::string(600, '}');
  // The rows carry no expected outcome, because parseJson decides it for each text. Texts with
  // zero bytes state their length, as a string made from the bare literal would end at the first
  // zero: {"a":[1]} is 9 bytes and four zeros make 13.
  const Case cases[] = {
      {"empty input", ""},
      {"white space only", " \n"},
      {"unterminated object", "{\"a\":1"},
      {"unterminated string", "[\"abc"},
      {"bare word", "tru"},
      {"literal with a tail", "[truex]"},
      {"trailing data", "{} {}"},
      {"trailing garbage", "[1] x"},
      {"single quotes", "{'a':1}"},
      {"comment", "/* note */ {}"},
      {"trailing comma", "[1,]"},
      {"trailing comma in an object", "{\"a\":1,}"},
      {"missing colon", "{\"a\" 1}"},
      {"missing comma", "[1 2]"},
      {"key that is not a string", "{1:2}"},
      {"NaN literal", "NaN"},
      {"leading zero", "[01]"},
      {"plus sign", "[+1]"},
      {"bare decimal point", "[1.]"},
      {"bare exponent", "[1e]"},
      {"hexadecimal", "[0x10]"},
      {"number too large for a double", "[1e999]"},
      {"huge integer", "[" + std::string(400, '9') + "]"},
      {"invalid UTF-8 in a string", "[\"a\xFF\"]"},
      {"invalid UTF-8 in a key", "{\"\xC3\":1}"},
      {"overlong UTF-8", "[\"\xC0\xAF\"]"},
      {"UTF-8 encoded surrogate", "[\"\xED\xA0\x80\"]"},
      {"code point above U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
      {"cut UTF-8", "[\"\xE2\x82\"]"},
      {"lone surrogate escape", "[\"\\ud800\"]"},
      {"lone low surrogate escape", "[\"\\udc00x\"]"},
      {"high surrogate then another high", "[\"\\ud800\\ud800\"]"},
      {"short unicode escape", "[\"\\u12\"]"},
      {"unknown escape", "[\"\\x41\"]"},
      {"raw control character in a string", "[\"a\x01\"]"},
      {"raw tab in a string", "[\"a\tb\"]"},
      {"UTF-16 text", std::string("\xFF\xFE[\0]\0", 6)},
      {"zero bytes after the document", std::string("{\"a\":[1]}\0\0\0\0", 13)},
      {"a zero byte then more text", std::string("[1]\0[2]", 7)},
      {"white space then a zero byte", std::string("{} \n\0", 5)},
      {"a zero byte in white space before the document", std::string(" \0{}", 4)},
      {"a raw zero byte in a string", std::string("[\"a\0b\"]", 7)},
      {"512 levels", nested(512)},
      {"513 levels", nested(513)},
      {"600 levels of objects", deepObjects},
      {"byte order mark and white space", "\xEF\xBB\xBF { \"s\" : \"\\u00e9\\/\\n\\ud83d\\ude00\", \"n\" : -1.25E+2 ,"
                                          "\"t\":[true,null,false]}\n"},
      {"a scalar document", "42"},
      {"a string document", "\"caf\xC3\xA9\""},
      {"negative zero integer", "[-0]"},
      {"negative zero double", "[-0.0]"},
      {"underflow to zero", "[1e-400]"},
      {"subnormal", "[4.9e-324]"},
      {"integers past 2^53 and 2^64", "[9007199254740993,18446744073709551617,-9223372036854775809]"},
      {"repeated keys keep the last value", "{\"a\":1,\"a\":{\"b\":[2]},\"c\":\"\"}"},
      {"escaped key", "{\"\\u0041\\\"\":true}"},
      {"escaped NUL", "[\"a\\u0000b\"]"},
      {"plain text longer than a word", "[\"The quick brown fox jumps over the lazy dog, caf\xC3\xA9 \xF0\x9F\x98\x80\"]"},
      {"empty containers", "{\"a\":[],\"b\":{},\"c\":[[],{}]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto expected = parseJson(c.text);
    auto actual = readWhole(c.text);
    // This must end the test on disagreement, since the lines below dereference a value or an
    // error that would then not be there.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << (actual ? "" : actual.error().message);
    if (expected) {
      EXPECT_TRUE(sameBits(*actual, withDoubles(*expected))) << actual->dump() << " vs " << expected->dump();
    } else {
      EXPECT_EQ(actual.error().kind, DecodeError::Kind::dataCorrupted);
      EXPECT_TRUE(actual.error().message.starts_with("The given data was not valid JSON: ")) << actual.error().message;
    }
  }
}

TEST(JsonReader, SkipsAnyValueCheckingItAndGivesWhereValuesLie) {
  const std::string text = R"([{"a":[1,{"b":null}]} , "x\"y",-2.5e3,true])";
  JsonReader reader(text);
  ASSERT_TRUE(reader.enterArray());
  std::vector<std::string> values;
  for (;;) {
    auto more = reader.nextElement();
    ASSERT_TRUE(more);
    if (!*more) break;
    // The start must be taken before skipValue moves the reader on. The first element begins at
    // byte 1 and is 20 bytes long, so position() gives 21 after it, and the space before the comma
    // stays outside the value.
    auto start = reader.valueStart();
    ASSERT_TRUE(start);
    ASSERT_TRUE(reader.skipValue());
    values.push_back(text.substr(*start, reader.position() - *start));
  }
  EXPECT_TRUE(reader.finish());
  EXPECT_EQ(values, (std::vector<std::string>{R"({"a":[1,{"b":null}]})", R"("x\"y")", "-2.5e3", "true"}));

  // The error lies inside the skipped value, where a brace follows the comma in place of an
  // element. Skipping has to check the grammar to find it, not just look for the end.
  JsonReader broken(R"([{"a":[1,}]])");
  ASSERT_TRUE(broken.enterArray());
  ASSERT_TRUE(broken.nextElement());
  EXPECT_FALSE(broken.skipValue());
  EXPECT_TRUE(broken.failed());
  // Stopped for good: the first error again.
  EXPECT_EQ(broken.finish().error(), broken.peek().error());
}

// The number as read, bit for bit, or the reader's failure text.
std::string readBits(std::string_view text) {
  JsonReader reader(text);
  auto number = reader.readNumber();
  if (!number) return number.error().message;
  // As a decimal bit pattern, 0.0 gives "0" and -0.0 gives "9223372036854775808", so the sign of
  // zero shows in the comparison.
  return std::to_string(std::bit_cast<std::uint64_t>(*number));
}

// The correctly rounded value of a plain decimal, as a general conversion
// gives it, with the JSON library's one exception: "-0" is the integer zero.
std::string correctBits(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars gives -0.0 for "-0" and "-0.0" alike. Only the first has neither point nor
  // exponent, so only it becomes positive zero here.
  if (value == 0 && text.find_first_of(".eE") == std::string_view::npos) value = 0;
  return std::to_string(std::bit_cast<std::uint64_t>(value));
}

// Short decimals take a way of their own; each must still be the correctly
// rounded double, whatever the count of digits and where the point stands.
TEST(JsonReader, ReadsEveryNumberAsItsCorrectlyRoundedDouble) {
  // The table crosses several borders: 15 digits (999999999999999) and 16 (1234567890123456),
  // 9007199254740993, which lies halfway between two doubles and rounds to the even one, and both
  // ends of the double range.
  const char* const cases[] = {
      "0", "-0", "0.0", "-0.0", "7", "-7", "0.1", "0.3", "-0.7", "1.5", "700000000", "787654321.123456",
      "787654321.1234567", "123456789012345", "-123456789012345", "999999999999999", "1234567890123456",
      "9007199254740993", "0.000000000000001", "0.0000000000000001", "0.000000000000000000000000001",
      "100000000000000000000000", "4.35", "2.675", "8.589973e9", "1e22", "1e23", "5e-324", "1.7976931348623157e308",
      "0.30000000000000004", "123.456000000000"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readBits(text), correctBits(text));
  }
  // Every double the writer writes reads back as itself: timestamps of
  // the notebook's range with fractions of a second, and any bits at all.
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> seconds(-1e9, 2e9);
  for (int i = 0; i < 20000; ++i) {
    // Even rounds draw a value in the range of seconds; odd rounds take 64 random bits as a
    // double, which reaches every exponent, subnormals included.
    const double value = i % 2 == 0 ? seconds(random) : std::bit_cast<double>(random());
    // Random bits can form an infinity or a NaN, for which JSON has no notation and which
    // appendJsonNumber does not take.
    if (!std::isfinite(value)) continue;
    std::string text;
    appendJsonNumber(text, value);
    SCOPED_TRACE(text);
    // The original bits serve as the reference here, with no exception for zero: the writer gives
    // a whole number its ".0", so negative zero is written "-0.0" and keeps its sign.
    ASSERT_EQ(readBits(text), std::to_string(std::bit_cast<std::uint64_t>(value)));
  }
}

TEST(JsonReader, NamesAMismatchAsTheDocumentDecodersDo) {
  EXPECT_EQ(JsonReader::mismatch(JsonReader::Kind::number, "String"),
            DecodeError::typeMismatch("Expected to decode String but found number instead."));
  // Null is a failure of another kind, valueNotFound, and has a sentence of its own.
  EXPECT_EQ(JsonReader::mismatch(JsonReader::Kind::null, "Bool"),
            DecodeError::valueNotFound("Expected Bool value but found null instead."));
  // The tree decoder is handed an object where it wants an array, so its own message is the
  // reference and the two wordings cannot drift apart unnoticed.
  EXPECT_EQ(JsonReader::mismatch(JsonReader::Kind::object, "Array").message,
            decodeArrayOf(Json::object(), decodeString).error().message);
}

}  // namespace
}  // namespace wf
