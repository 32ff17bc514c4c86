/*
 * Tests the JSON layer from text to typed records and back. parseJson turns bytes into a tree or a
 * dataCorrupted error; the decode functions turn tree values into C++ values; the member and array
 * helpers combine them into records and add to an error the path at which it arose. The last part
 * writes trees out, sorted or in insertion order, and reads some of them back. Helpers such as
 * parsed and integerOutcome reduce a case to one line, so most tests are tables of input and
 * expected outcome.
 */
#include "platform/base/json.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wf {
namespace {

// Parses text that a test takes to be valid. On failure it records the error and returns a null
// Json rather than ending the test, so the caller runs on and may report further failures that
// follow from the first.
Json parsed(std::string_view text) {
  auto value = parseJson(text);
  EXPECT_TRUE(value.has_value()) << text << ": " << (value ? "" : value.error().description());
  return value ? *value : Json();
}

// "ok:<value>" or "<kind>", so tables of many value types stay one line each.
const char* kindName(DecodeError::Kind kind) {
  switch (kind) {
    case DecodeError::Kind::dataCorrupted: return "dataCorrupted";
    case DecodeError::Kind::keyNotFound: return "keyNotFound";
    case DecodeError::Kind::typeMismatch: return "typeMismatch";
    case DecodeError::Kind::valueNotFound: return "valueNotFound";
  }
  // Reached only by a value outside the four enumerators.
  return "?";
}

// Parses and decodes in one step and gives the outcome as text, so one table can hold results for
// many integer types. std::to_string has no overload for the narrow types, which are promoted to
// int: an int8_t of -128 prints as "-128", not as a character.
template <class I>
std::string integerOutcome(std::string_view text) {
  auto value = decodeInteger<I>(parsed(text));
  if (!value) return kindName(value.error().kind);
  return "ok:" + std::to_string(*value);
}

// ---- Parsing ------------------------------------------------------------------

TEST(JsonParse, RefusesWhatIsNotOneWholeJsonDocumentOfValidUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Texts that hold zero bytes pass their length, because a string built from the bare literal
  // would stop at the first zero. In the row with zeros after the document, 9 bytes of JSON and 4
  // zeros make 13.
  const Case cases[] = {
      {"empty input", ""},
      {"white space only", " \n"},
      {"unterminated object", "{\"a\":1"},
      {"bare word", "tru"},
      {"trailing data", "{} {}"},
      {"trailing garbage", "[1] x"},
      {"single quotes", "{'a':1}"},
      {"comment", "/* note */ {}"},
      {"trailing comma", "[1,]"},
      {"NaN literal", "NaN"},
      {"number too large for a double", "[1e999]"},
      {"invalid UTF-8 in a string", "[\"a\xFF\"]"},
      {"invalid UTF-8 in a key", "{\"\xC3\":1}"},
      {"overlong UTF-8", "[\"\xC0\xAF\"]"},
      {"UTF-8 encoded surrogate", "[\"\xED\xA0\x80\"]"},
      {"lone surrogate escape", "[\"\\ud800\"]"},
      {"raw control character in a string", "[\"a\x01\"]"},
      {"UTF-16 text", std::string("\xFF\xFE[\0]\0", 6)},
      // A file whose length grew before its data reached the disk.
      {"zero bytes after the document", std::string("{\"a\":[1]}\0\0\0\0", 13)},
      {"a zero byte then more text", std::string("[1]\0[2]", 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto value = parseJson(c.bytes);
    // Ends the test here if the text was accepted, since error() below may only be called when
    // there is no value.
    ASSERT_FALSE(value.has_value());
    EXPECT_EQ(value.error().kind, DecodeError::Kind::dataCorrupted);
    EXPECT_TRUE(value.error().message.starts_with("The given data was not valid JSON")) << value.error().message;
    // The text as a whole is at fault, before there is any member or element to name, so the path
    // stays empty.
    EXPECT_EQ(value.error().codingPath, "");
  }
}

TEST(JsonParse, AcceptsAnyValidNotationOfTheSameValues) {
  auto value = parsed("\xEF\xBB\xBF { \"s\" : \"\\u00e9\\/\\n\\ud83d\\ude00\", \"n\" : -1.25E+2 ,\"t\":[true,null]}\n");
  EXPECT_EQ(value["s"], "\xC3\xA9/\n\xF0\x9F\x98\x80");
  EXPECT_EQ(value["n"], -125.0);
  EXPECT_EQ(value["t"], Json::parse("[true,null]"));
  // A scalar is a whole document too.
  EXPECT_EQ(parsed("42"), 42);
}

// Tries both sides of the limit with arrays, nested(2) being [[]], and then shows with 600 objects
// that these count towards it too.
TEST(JsonParse, NestingIsLimitedTo512Levels) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parseJson(nested(512)).has_value());
  auto tooDeep = parseJson(nested(513));
  ASSERT_FALSE(tooDeep.has_value());
  EXPECT_EQ(tooDeep.error().kind, DecodeError::Kind::dataCorrupted);
  std::string objects;
  for (int i = 0; i < 600; ++i) objects += "{\"a\":";
  objects += "1" + std::string(600, '}');
  EXPECT_FALSE(parseJson(objects).has_value());
}

// ---- Values -------------------------------------------------------------------

TEST(JsonDecode, IntegersMustBeWholeAndFitTheirField) {
  // The outcome is computed while the table is built, as each row may decode to another integer
  // type and only the resulting text has a common type.
  struct Case {
    const char* name;
    std::string outcome;
    std::string expected;
  };
  // The rows sit at the edges of each type. 2^63 is one more than the int64 maximum, yet that
  // maximum itself rounds to 2^63 as a double, so a range check done in doubles must exclude 2^63.
  // Likewise 18446744073709549568 is 2^64 - 2048, the nearest double below 2^64. Whole doubles
  // such as 3.0 and 1e2 count as integers, while 1e-300 must not be rounded to 0.
  const Case cases[] = {
      {"uint16 zero", integerOutcome<std::uint16_t>("0"), "ok:0"},
      {"uint16 max", integerOutcome<std::uint16_t>("65535"), "ok:65535"},
      {"uint16 above max", integerOutcome<std::uint16_t>("70000"), "dataCorrupted"},
      {"uint16 just above max", integerOutcome<std::uint16_t>("65536"), "dataCorrupted"},
      {"uint16 negative", integerOutcome<std::uint16_t>("-1"), "dataCorrupted"},
      {"uint16 whole double", integerOutcome<std::uint16_t>("3.0"), "ok:3"},
      {"uint16 exponent", integerOutcome<std::uint16_t>("1e2"), "ok:100"},
      {"uint16 negative zero", integerOutcome<std::uint16_t>("-0.0"), "ok:0"},
      {"uint16 fraction", integerOutcome<std::uint16_t>("1.5"), "dataCorrupted"},
      {"uint16 tiny fraction", integerOutcome<std::uint16_t>("1e-300"), "dataCorrupted"},
      {"uint16 whole double above max", integerOutcome<std::uint16_t>("65536.0"), "dataCorrupted"},
      {"uint16 string", integerOutcome<std::uint16_t>("\"3\""), "typeMismatch"},
      {"uint16 boolean", integerOutcome<std::uint16_t>("true"), "typeMismatch"},
      {"uint16 null", integerOutcome<std::uint16_t>("null"), "valueNotFound"},
      {"int8 min", integerOutcome<std::int8_t>("-128"), "ok:-128"},
      {"int8 below min", integerOutcome<std::int8_t>("-129"), "dataCorrupted"},
      {"int8 above max", integerOutcome<std::int8_t>("128"), "dataCorrupted"},
      {"int64 max", integerOutcome<std::int64_t>("9223372036854775807"), "ok:9223372036854775807"},
      {"int64 min", integerOutcome<std::int64_t>("-9223372036854775808"), "ok:-9223372036854775808"},
      {"int64 above max", integerOutcome<std::int64_t>("9223372036854775808"), "dataCorrupted"},
      {"int64 min as double", integerOutcome<std::int64_t>("-9.223372036854775808e18"), "ok:-9223372036854775808"},
      {"int64 2^63 as double", integerOutcome<std::int64_t>("9.223372036854775808e18"), "dataCorrupted"},
      {"uint64 max", integerOutcome<std::uint64_t>("18446744073709551615"), "ok:18446744073709551615"},
      {"uint64 2^64", integerOutcome<std::uint64_t>("18446744073709551616"), "dataCorrupted"},
      {"uint64 largest double below 2^64", integerOutcome<std::uint64_t>("18446744073709549568.0"),
       "ok:18446744073709549568"},
      {"uint64 negative", integerOutcome<std::uint64_t>("-1"), "dataCorrupted"},
      {"int32 whole double", integerOutcome<std::int32_t>("-2147483648.0"), "ok:-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.outcome, c.expected);
  }
}

TEST(JsonDecode, MessagesNameTheExpectedTypeAndWhatWasFound) {
  // The message gives the number as parsed and the field's type, here UInt16 for std::uint16_t.
  EXPECT_EQ(decodeInteger<std::uint16_t>(parsed("70000")).error().message,
            "Parsed JSON number <70000> does not fit in UInt16.");
  EXPECT_EQ(decodeString(parsed("1")).error().message, "Expected to decode String but found number instead.");
  EXPECT_EQ(decodeBool(parsed("null")).error().message, "Expected Bool value but found null instead.");
  EXPECT_EQ(decodeUuid(parsed("\"x\"")).error().message, "Attempted to decode UUID from invalid UUID string.");
  // "Zg" lacks its padding; the full Base64 form would be "Zg==". Input without padding is refused
  // rather than completed.
  EXPECT_EQ(decodeData(parsed("\"Zg\"")).error().message, "Encountered Data is not valid Base64.");
}

// Shows that the scalar decoders do not convert between JSON types: 1 is no boolean, "0.1" no
// double, and "0" no date. An integer is accepted as a double, since JSON has a single number
// type.
TEST(JsonDecode, ScalarsRequireTheirExactJsonType) {
  struct Case {
    const char* name;
    Decoded<std::string> outcome;
    std::optional<std::string> value;  // none: expect the failure kind below
    // A failing row that names no kind expects typeMismatch; only null and malformed content need
    // to say otherwise.
    DecodeError::Kind kind = DecodeError::Kind::typeMismatch;
  };
  // Turns the result of any decoder into text so that all rows share one type; a failure passes
  // through with its kind unchanged.
  auto asText = [](auto decoded) -> Decoded<std::string> {
    if (!decoded) return propagate(decoded);
    // Each instantiation compiles only the branch for its own type, which is needed because
    // string() and secondsSinceReferenceDate exist on one type each. Strings are returned raw: in
    // the last branch dump() would put quotes around them.
    if constexpr (std::is_same_v<std::decay_t<decltype(*decoded)>, std::string>) {
      return *decoded;
    } else if constexpr (std::is_same_v<std::decay_t<decltype(*decoded)>, bool>) {
      return std::string(*decoded ? "true" : "false");
    } else if constexpr (std::is_same_v<std::decay_t<decltype(*decoded)>, Uuid>) {
      return decoded->string();
    } else if constexpr (std::is_same_v<std::decay_t<decltype(*decoded)>, Date>) {
      // dump() writes a double so that it reads back the same, and a whole one with ".0", which is
      // why the table expects "0.0" for the date 0.
      return Json(decoded->secondsSinceReferenceDate).dump();
    } else {
      return Json(*decoded).dump();
    }
  };
  // A UUID is read in either letter case and given back in upper case, but its hyphens are
  // required. The Base64 text "Zm9vYg==" stands for "foob", and a line break inside such text is
  // refused.
  const Case cases[] = {
      {"string", asText(decodeString(parsed("\"caf\\u00e9\""))), "caf\xC3\xA9"},
      {"empty string", asText(decodeString(parsed("\"\""))), ""},
      {"string from number", asText(decodeString(parsed("3"))), std::nullopt},
      {"string from array", asText(decodeString(parsed("[\"a\"]"))), std::nullopt},
      {"string from null", asText(decodeString(parsed("null"))), std::nullopt, DecodeError::Kind::valueNotFound},
      {"bool", asText(decodeBool(parsed("false"))), "false"},
      {"bool from number", asText(decodeBool(parsed("1"))), std::nullopt},
      {"bool from string", asText(decodeBool(parsed("\"true\""))), std::nullopt},
      {"double from integer", asText(decodeDouble(parsed("7"))), "7.0"},
      {"double with fraction", asText(decodeDouble(parsed("0.1"))), "0.1"},
      {"double from string", asText(decodeDouble(parsed("\"0.1\""))), std::nullopt},
      {"uuid lower case", asText(decodeUuid(parsed("\"3f371127-b019-4006-84bb-d9ee98927e01\""))),
       "3F371127-B019-4006-84BB-D9EE98927E01"},
      {"uuid not canonical", asText(decodeUuid(parsed("\"3f371127b019400684bbd9ee98927e01\""))), std::nullopt,
       DecodeError::Kind::dataCorrupted},
      {"uuid from number", asText(decodeUuid(parsed("1"))), std::nullopt},
      {"date zero is the reference date", asText(decodeDate(parsed("0"))), "0.0"},
      {"date before the reference date", asText(decodeDate(parsed("-1.5"))), "-1.5"},
      {"date keeps its fraction", asText(decodeDate(parsed("763650123.456789"))), "763650123.456789"},
      {"date from string", asText(decodeDate(parsed("\"0\""))), std::nullopt},
      {"data", asText(decodeData(parsed("\"Zm9vYg==\""))), "foob"},
      {"empty data", asText(decodeData(parsed("\"\""))), ""},
      {"data with line break", asText(decodeData(parsed("\"Zm9v\\n\""))), std::nullopt,
       DecodeError::Kind::dataCorrupted},
      {"data from array of bytes", asText(decodeData(parsed("[1,2]"))), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.value) {
      ASSERT_TRUE(c.outcome.has_value()) << c.outcome.error().description();
      EXPECT_EQ(*c.outcome, *c.value);
    } else {
      ASSERT_FALSE(c.outcome.has_value()) << *c.outcome;
      EXPECT_EQ(c.outcome.error().kind, c.kind);
    }
  }
}

// ---- Members and nesting --------------------------------------------------------

TEST(JsonDecode, RequiredAndOptionalMembers) {
  // One object serves every case: a good member, a null, a string where a number or a boolean is
  // wanted, and a member that nothing asks for.
  Json object = parsed(R"({"name":"Ada","nothing":null,"count":"3","unknown":{"deep":[1]}})");

  EXPECT_EQ(requiredMember(object, "name", decodeString), "Ada");

  // A missing member and a null one are told apart when required: the first gives keyNotFound, the
  // second valueNotFound, and both name the key in the path.
  auto missing = requiredMember(object, "title", decodeString);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, DecodeError::Kind::keyNotFound);
  EXPECT_EQ(missing.error().codingPath, "title");

  auto null = requiredMember(object, "nothing", decodeString);
  ASSERT_FALSE(null.has_value());
  EXPECT_EQ(null.error().kind, DecodeError::Kind::valueNotFound);
  EXPECT_EQ(null.error().codingPath, "nothing");

  // The text "3" is not converted, although its content would be a valid number.
  auto wrongType = requiredMember(object, "count", decodeInteger<int>);
  ASSERT_FALSE(wrongType.has_value());
  EXPECT_EQ(wrongType.error().kind, DecodeError::Kind::typeMismatch);
  EXPECT_EQ(wrongType.error().codingPath, "count");

  using Optional = Decoded<std::optional<std::string>>;
  // Missing and null both succeed with no value. Being optional does not excuse a wrong type, as
  // the check of "count" below shows.
  EXPECT_EQ(optionalMember(object, "title", decodeString), Optional(std::nullopt));
  EXPECT_EQ(optionalMember(object, "nothing", decodeString), Optional(std::nullopt));
  EXPECT_EQ(optionalMember(object, "name", decodeString), Optional("Ada"));
  auto optionalWrongType = optionalMember(object, "count", decodeBool);
  ASSERT_FALSE(optionalWrongType.has_value());
  EXPECT_EQ(optionalWrongType.error().kind, DecodeError::Kind::typeMismatch);
  EXPECT_EQ(optionalWrongType.error().codingPath, "count");

  // Keys are case-sensitive.
  EXPECT_FALSE(requiredMember(object, "Name", decodeString).has_value());
}

// An optional member fails here too: a value that is not an object is an error in itself, not an
// object that happens to lack the member. This holds for null as well.
TEST(JsonDecode, MembersOfSomethingThatIsNotAnObjectFail) {
  for (const char* text : {"[]", "\"name\"", "3", "null"}) {
    SCOPED_TRACE(text);
    Json value = parsed(text);
    EXPECT_FALSE(requiredMember(value, "name", decodeString).has_value());
    EXPECT_FALSE(optionalMember(value, "name", decodeString).has_value());
  }
}

// A two-level record, decoded the way stores decode theirs.
struct Source {
  std::string appName;
  std::optional<std::string> url;
};
// A record with required members, one with a default and one that is a record itself, so that
// decoding has to nest and errors have to pass through two levels.
struct Entry {
  Uuid id;
  Date timestamp;
  bool isHighlighted = false;
  std::optional<Source> source;
};

// Stops at the first member that fails. The error it passes on already holds the member's key; the
// caller's helper puts its own key in front, so this function need not know where the record
// stands.
Decoded<Source> decodeSource(const Json& value) {
  auto appName = requiredMember(value, "appName", decodeString);
  if (!appName) return propagate(appName);
  auto url = optionalMember(value, "url", decodeString);
  if (!url) return propagate(url);
  return Source{*appName, *url};
}

// Members are checked in the order written here, not in that of the text, so with several bad
// members the first one in this function decides the error.
Decoded<Entry> decodeEntry(const Json& value) {
  auto id = requiredMember(value, "id", decodeUuid);
  if (!id) return propagate(id);
  auto timestamp = requiredMember(value, "timestamp", decodeDate);
  if (!timestamp) return propagate(timestamp);
  auto highlighted = optionalMember(value, "isHighlighted", decodeBool);
  if (!highlighted) return propagate(highlighted);
  // decodeSource is passed as the decoder like any scalar one, so an error below it comes back as,
  // for example, source.appName.
  auto source = optionalMember(value, "source", decodeSource);
  if (!source) return propagate(source);
  // highlighted holds an optional inside a Decoded: the arrow reaches the optional, and a missing
  // or null member becomes false. *source stays an optional, as the field is one.
  return Entry{*id, *timestamp, highlighted->value_or(false), *source};
}

// "pinned" and "extra" belong to no record and must not cause a failure. The second entry gives
// isHighlighted as null, which has to read as false.
TEST(JsonDecode, NestedRecordsDecodeAndIgnoreUnknownMembers) {
  auto entries = decodeArrayOf(parsed(R"([
      {"id":"3f371127-b019-4006-84bb-d9ee98927e01","timestamp":0,"pinned":true},
      {"id":"5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11","timestamp":12.5,"isHighlighted":null,
       "source":{"appName":"Safari","url":"https://example.org/a","extra":[1,2]}}])"),
                               decodeEntry);
  ASSERT_TRUE(entries.has_value()) << entries.error().description();
  // The size is asserted before the elements are indexed, since an index past the end of the
  // vector would be undefined.
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].id.string(), "3F371127-B019-4006-84BB-D9EE98927E01");
  EXPECT_EQ((*entries)[0].timestamp, Date{0});
  EXPECT_FALSE((*entries)[0].source.has_value());
  EXPECT_FALSE((*entries)[1].isHighlighted);
  ASSERT_TRUE((*entries)[1].source.has_value());
  EXPECT_EQ((*entries)[1].source->url, "https://example.org/a");
}

TEST(JsonDecode, OneBadElementFailsTheWholeDocumentAndSaysWhere) {
  struct Case {
    const char* name;
    const char* json;
    DecodeError::Kind kind;
    const char* path;
  };
  // In the first row element 0 is good and element 1 is not, and still no list is returned. The
  // last row fails before any element is reached, so its path is empty.
  const Case cases[] = {
      {"source without appName",
       R"([{"id":"3F371127-B019-4006-84BB-D9EE98927E01","timestamp":0},
           {"id":"3F371127-B019-4006-84BB-D9EE98927E01","timestamp":0,"source":{"url":"u"}}])",
       DecodeError::Kind::keyNotFound, "[1].source.appName"},
      {"timestamp as a string", R"([{"id":"3F371127-B019-4006-84BB-D9EE98927E01","timestamp":"0"}])",
       DecodeError::Kind::typeMismatch, "[0].timestamp"},
      {"id not a UUID", R"([{"id":"3F371127","timestamp":0}])", DecodeError::Kind::dataCorrupted, "[0].id"},
      {"url of the wrong type",
       R"([{"id":"3F371127-B019-4006-84BB-D9EE98927E01","timestamp":0,"source":{"appName":"a","url":7}}])",
       DecodeError::Kind::typeMismatch, "[0].source.url"},
      {"element not an object", R"([7])", DecodeError::Kind::typeMismatch, "[0]"},
      {"document not an array", R"({"0":{}})", DecodeError::Kind::typeMismatch, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto entries = decodeArrayOf(parsed(c.json), decodeEntry);
    ASSERT_FALSE(entries.has_value());
    EXPECT_EQ(entries.error().kind, c.kind);
    EXPECT_EQ(entries.error().codingPath, c.path);
    // Without a path the description has no "(at ...)" part, so there is nothing to check for the
    // last row.
    if (*c.path) {
      EXPECT_TRUE(entries.error().description().ends_with(std::string("(at ") + c.path + ")"));
    }
  }
}

// Each call of under puts its part in front, so an error built innermost first reads from the
// outside in: "format", then "insertDate.format", and at last "[3].action.insertDate.format". A
// name is joined by a dot, an index directly, as rows[0][1] shows.
TEST(JsonDecode, ErrorsCarryTheirPathOutward) {
  auto error = DecodeError::keyNotFound("format").under("insertDate").under("action").under(std::size_t{3});
  EXPECT_EQ(error.codingPath, "[3].action.insertDate.format");
  EXPECT_EQ(error.description(), "No value associated with key \"format\". (at [3].action.insertDate.format)");
  auto inList = DecodeError::typeMismatch("m").under(std::size_t{1}).under(std::size_t{0}).under("rows");
  EXPECT_EQ(inList.codingPath, "rows[0][1]");
  EXPECT_EQ(DecodeError::dataCorrupted("m").description(), "m");
}

// ---- Writing ------------------------------------------------------------------

TEST(JsonDump, SortedAtEveryLevelOrInInsertionOrder) {
  // The keys are inserted in descending order at both levels, so sorting has to change each
  // object. Array order carries meaning and stays in both forms.
  OrderedJson value;
  value["b"] = OrderedJson{{"z", 1}, {"a", 2}};
  value["a"] = OrderedJson::array({OrderedJson{{"y", true}, {"x", nullptr}}});
  EXPECT_EQ(dumpInOrder(value), R"({"b":{"z":1,"a":2},"a":[{"y":true,"x":null}]})");
  EXPECT_EQ(dumpSorted(value), R"({"a":[{"x":null,"y":true}],"b":{"a":2,"z":1}})");
  EXPECT_EQ(dumpSorted(Json::parse(R"({"message":"x","code":"y"})")), R"({"code":"y","message":"x"})");
}

TEST(JsonDump, StringsKeepSlashesAndUtf8AndEscapeWhatJsonRequires) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"slash", "notes/2025/a.md", R"("notes/2025/a.md")"},
      {"non-ASCII", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80\""},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"line feed and tab", "a\nb\tc", R"("a\nb\tc")"},
      {"other control character", std::string("a\x01z\0", 4), R"("a\u0001z\u0000")"},
      {"invalid UTF-8 becomes U+FFFD", "a\xFFz", "\"a\xEF\xBF\xBDz\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto written = dumpSorted(Json(c.text));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, c.written);
    // The row with invalid UTF-8 cannot be read back as it was: the byte FF was replaced by
    // U+FFFD, and the parsed text holds that character instead.
    if (c.text.find('\xFF') == std::string::npos) {
      EXPECT_EQ(parseJson(*written), Json(c.text));
    }
  }
}

// Includes the smallest subnormal and the largest finite double. The literal 9007199254740993.0 is
// rounded to 9007199254740992 by the compiler already, so that is the value which has to survive.
TEST(JsonDump, NumbersReadBackAsTheSameDouble) {
  for (double number : {0.0, 0.1, -1.5, 1e-300, 5e-324, 123456789.123456789, 763650123.456789,
                        1.7976931348623157e308, 9007199254740993.0}) {
    SCOPED_TRACE(number);
    auto written = dumpSorted(Json{{"t", number}});
    // The write can fail, so it is asserted before *written is parsed.
    ASSERT_TRUE(written.has_value());
    auto back = parseJson(*written);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(decodeDouble((*back)["t"]), number);
  }
}

// The JSON library by itself writes a NaN or an infinity as null, which would lose the value
// silently. The first entry is finite, so the path must point to the second, entries[1].timestamp.
TEST(JsonDump, NonFiniteNumbersFailInsteadOfBecomingNull) {
  OrderedJson value;
  value["entries"] = OrderedJson::array({OrderedJson{{"timestamp", 1.0}}, OrderedJson{{"timestamp", NAN}}});
  auto written = dumpInOrder(value);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().codingPath, "entries[1].timestamp");
  // The same rule holds for the sorted form, for a bare number as the whole document, and for an
  // element of an array.
  EXPECT_FALSE(dumpSorted(value).has_value());
  EXPECT_FALSE(dumpSorted(Json(INFINITY)).has_value());
  EXPECT_FALSE(dumpSorted(Json::array({-INFINITY})).has_value());
}

}  // namespace
}  // namespace wf
