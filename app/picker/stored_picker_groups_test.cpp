/*
 * Checks the stored form from three sides: groups must come back equal after a round trip, a fixed
 * list must match a JSON literal, and hand-written texts must be accepted or refused as their
 * tables say. The tables share storedWith, which places the variation in the second group behind a
 * valid first one. Accepted cases compare the decoded row, while refused ones compare kind,
 * message and path of the error. The expected messages and paths are exact strings, so rewording
 * an error in the decoder means changing them here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/picker/stored_picker_groups.h"
#include "platform/base/json.h"

namespace wf {
namespace {

// Written in upper case here but in lower case by storedWith, so comparing the two also shows that
// the case of the digits does not matter when an id is read. The result of parse is dereferenced
// unchecked, so the literal must stay a valid UUID.
const Uuid itemId = *Uuid::parse("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");

// Covers the forms that could get lost on the way: each of the five actions, a subtitle that is
// filled, empty or absent, an index that is present or absent, and groups without rows. The
// trigger codes include 0 and 65535, the two ends of the 16-bit range. The text "a\nb" needs
// escaping in JSON, and one label is empty. Random ids keep the entries from being confused with
// one another.
std::vector<PickerGroup> sampleGroups() {
  return {
      PickerGroup{Uuid::random(),
                  "Everything",
                  65535,
                  {
                      PickerItem{Uuid::random(), "Text", std::string("sub"), PickerAction::insertText("a\nb"), 1},
                      PickerItem{Uuid::random(), "Prompt", std::string(""), PickerAction::insertPrompt("{{date}}"),
                                 std::nullopt},
                      PickerItem{Uuid::random(), "Run", std::nullopt, PickerAction::runShortcut("Make GIF"), 9},
                      PickerItem{Uuid::random(), "Open", std::nullopt, PickerAction::openURL("https://x.test"),
                                 std::nullopt},
                      PickerItem{Uuid::random(), "", std::nullopt, PickerAction::freeInput(), std::nullopt},
                  },
                  PickerGroupType::custom,
                  false},
      PickerGroup{PickerGroup::builtInSnippetsID(), "Snippets", 1, {}, PickerGroupType::snippets, true},
      PickerGroup{Uuid::random(), "Links", 0, {}, PickerGroupType::urlOpener, false},
      PickerGroup{Uuid::random(), "Shortcuts", 3, {}, PickerGroupType::appleShortcuts, false},
      PickerGroup::builtInPrompts(),
  };
}

TEST(StoredPickerGroups, EveryFormSurvivesEncodingAndDecoding) {
  const auto groups = sampleGroups();
  auto bytes = StoredPickerGroups::encode(groups);
  ASSERT_TRUE(bytes);
  auto decoded = StoredPickerGroups::decode(*bytes);
  ASSERT_TRUE(decoded) << decoded.error().description();
  // Vectors compare element by element, so a changed order of groups would fail here as well as a
  // changed value.
  EXPECT_EQ(*decoded, groups);
}

// A round trip alone would pass if writer and reader changed a key in the same way. This pins the
// names, so that texts stored earlier stay readable. One row per action shows each payload's key,
// and the second and third rows set a missing subtitle against an empty one.
TEST(StoredPickerGroups, WritesTheDocumentedForm) {
  const std::vector<PickerGroup> groups = {PickerGroup{
      PickerGroup::builtInSnippetsID(),
      "Snippets",
      1,
      {
          PickerItem{itemId, "Email", std::string("you@example.com"), PickerAction::insertText("you@example.com"), 1},
          PickerItem{itemId, "No subtitle", std::nullopt, PickerAction::freeInput(), std::nullopt},
          PickerItem{itemId, "Empty subtitle", std::string(""), PickerAction::runShortcut("Clean"), std::nullopt},
          PickerItem{itemId, "Prompt", std::nullopt, PickerAction::insertPrompt("body"), std::nullopt},
          PickerItem{itemId, "Link", std::nullopt, PickerAction::openURL("https://x.test"), std::nullopt},
      },
      PickerGroupType::snippets,
      true}};
  auto bytes = StoredPickerGroups::encode(groups);
  ASSERT_TRUE(bytes);
  // No value in this list contains a line break, so one in the output could come only from
  // indented printing.
  EXPECT_EQ(bytes->find('\n'), std::string::npos);
  const Json expected = Json::parse(R"([{
    "id":"3F371127-B019-4006-84BB-D9EE98927E01","name":"Snippets","triggerKeyCode":1,
    "items":[
      {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","label":"Email","subtitle":"you@example.com",
       "action":{"insertText":{"_0":"you@example.com"}},"quickSelectIndex":1},
      {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","label":"No subtitle","action":{"freeInput":{}}},
      {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","label":"Empty subtitle","subtitle":"",
       "action":{"runShortcut":{"name":"Clean"}}},
      {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","label":"Prompt","action":{"insertPrompt":{"_0":"body"}}},
      {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","label":"Link","action":{"openURL":{"_0":"https://x.test"}}}
    ],
    "groupType":"snippets","isBuiltIn":true}])");
  // Both sides are compared as parsed values, so the line breaks and spaces of the literal do not
  // count.
  EXPECT_EQ(Json::parse(*bytes), expected);
}

// A list of a well-formed group followed by a group with one row whose
// "action" is `action`; `groupType` and `item` extras are spliced in.
std::string storedWith(const std::string& action, const std::string& groupType = "\"custom\"",
                       const std::string& itemExtra = "") {
  // The arguments are pasted in as raw JSON. `groupType` brings its own quotes, which lets a case
  // pass the number 0, and `itemExtra` must begin with a comma because it follows the action
  // directly. The second group also carries an unknown member "extra", so each accepted case shows
  // that such members are ignored. Because the varied group is second and has a single row, error
  // paths start with [1] and, for the row, [1].items[0].
  return R"([{"id":"3F371127-B019-4006-84BB-D9EE98927E01","name":"Snippets","triggerKeyCode":1,"items":[],
              "groupType":"snippets","isBuiltIn":true},
             {"id":"5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11","name":"G","triggerKeyCode":37,"groupType":)" +
         groupType + R"(,"isBuiltIn":false,"extra":[1,2],
              "items":[{"id":"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3","label":"row","action":)" +
         action + itemExtra + R"(}]}])";
}

// Each case differs in the row's action or its optional members; the ids are the same throughout
// and are checked once per case.
TEST(StoredPickerGroups, AcceptedVariations) {
  struct Case {
    const char* name;
    std::string bytes;
    PickerAction action;
    // The optional tells an absent subtitle from an empty one: a null in the text must give
    // nullopt, while "" must give an empty string.
    std::optional<std::string> subtitle;
    std::optional<std::int64_t> quickSelectIndex;
  };
  // The foreign-members case puts strangers at two levels: "x" inside the payload and "insert"
  // beside the case name. In the last case "_0" is a number, which would be a type error for
  // insertText but goes unread for freeInput.
  const std::vector<Case> cases = {
      {"plain", storedWith(R"({"insertText":{"_0":"hi"}})"), PickerAction::insertText("hi"), std::nullopt,
       std::nullopt},
      {"null optionals read as absent", storedWith(R"({"freeInput":{}})", "\"custom\"",
                                                   R"(,"subtitle":null,"quickSelectIndex":null)"),
       PickerAction::freeInput(), std::nullopt, std::nullopt},
      {"present optionals", storedWith(R"({"freeInput":{}})", "\"custom\"", R"(,"subtitle":"","quickSelectIndex":3)"),
       PickerAction::freeInput(), std::string(""), 3},
      {"foreign members beside the case", storedWith(R"({"openURL":{"_0":"u","x":1},"insert":{}})"),
       PickerAction::openURL("u"), std::nullopt, std::nullopt},
      {"content of freeInput ignored", storedWith(R"({"freeInput":{"_0":5}})"), PickerAction::freeInput(),
       std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = StoredPickerGroups::decode(c.bytes);
    ASSERT_TRUE(decoded) << decoded.error().description();
    // Stops the case here if the size is wrong, since the next line indexes the second group.
    ASSERT_EQ(decoded->size(), 2u);
    const PickerGroup& group = (*decoded)[1];
    // The id in the text is in lower case, and it must equal the built-in prompts id once parsed.
    EXPECT_EQ(group.id, PickerGroup::builtInPromptsID());
    ASSERT_EQ(group.items.size(), 1u);
    EXPECT_EQ(group.items[0].id, itemId);
    EXPECT_EQ(group.items[0].action, c.action);
    EXPECT_EQ(group.items[0].subtitle, c.subtitle);
    EXPECT_EQ(group.items[0].quickSelectIndex, c.quickSelectIndex);
  }
}

// The first group of the spliced texts is valid, so a decoder that skipped bad entries would
// return one group and fail here. The tables cover bad values at each level: the list itself, a
// group, a row and an action.
TEST(StoredPickerGroups, AnyBadGroupOrRowFailsTheWholeList) {
  using K = DecodeError::Kind;
  struct Case {
    const char* name;
    std::string bytes;
    K kind;
    std::string message;
    // Runs from the outermost array inwards, and is empty when the top-level value itself is
    // wrong.
    std::string codingPath;
  };
  // Shared by three cases, because zero and two known names give the same error. {"insert":{...}}
  // counts as zero, since "insert" is not a case name, and so does {}; insertText together with
  // openURL counts as two.
  const std::string countText = "Invalid number of keys found, expected one.";
  // Cases about the action, the group type or a row's optional members go through storedWith and
  // report under [1]. Those that damage another group member spell out a one-group list and report
  // under [0]. Boundaries are chosen tightly: 65536 is one more than the trigger code can hold,
  // and 1.5 is a number but not an integer. A null flag gives valueNotFound, whereas a missing
  // "items" gives keyNotFound.
  const std::vector<Case> cases = {
      {"two case keys", storedWith(R"({"insertText":{"_0":"a"},"openURL":{"_0":"b"}})"), K::typeMismatch, countText,
       "[1].items[0].action"},
      {"no case key", storedWith(R"({"insert":{"_0":"a"}})"), K::typeMismatch, countText, "[1].items[0].action"},
      {"empty action", storedWith("{}"), K::typeMismatch, countText, "[1].items[0].action"},
      {"unknown group type", storedWith(R"({"freeInput":{}})", "\"notes\""), K::dataCorrupted,
       "Cannot initialize PickerGroupType from invalid String value notes", "[1].groupType"},
      {"group type in other case", storedWith(R"({"freeInput":{}})", "\"Snippets\""), K::dataCorrupted,
       "Cannot initialize PickerGroupType from invalid String value Snippets", "[1].groupType"},
      {"group type not a string", storedWith(R"({"freeInput":{}})", "0"), K::typeMismatch,
       "Expected to decode String but found number instead.", "[1].groupType"},
      {"text payload missing", storedWith(R"({"insertText":{}})"), K::keyNotFound,
       "No value associated with key \"_0\".", "[1].items[0].action.insertText._0"},
      {"shortcut name under _0", storedWith(R"({"runShortcut":{"_0":"x"}})"), K::keyNotFound,
       "No value associated with key \"name\".", "[1].items[0].action.runShortcut.name"},
      {"case value not an object", storedWith(R"({"insertPrompt":"body"})"), K::typeMismatch,
       "Expected to decode Dictionary but found string instead.", "[1].items[0].action.insertPrompt"},
      {"subtitle of the wrong type", storedWith(R"({"freeInput":{}})", "\"custom\"", R"(,"subtitle":7)"),
       K::typeMismatch, "Expected to decode String but found number instead.", "[1].items[0].subtitle"},
      {"quick-select index with a fraction", storedWith(R"({"freeInput":{}})", "\"custom\"", R"(,"quickSelectIndex":1.5)"),
       K::dataCorrupted, "Parsed JSON number <1.5> does not fit in Int64.", "[1].items[0].quickSelectIndex"},
      {"trigger key too large",
       R"([{"id":"3F371127-B019-4006-84BB-D9EE98927E01","name":"S","triggerKeyCode":65536,"items":[],
            "groupType":"snippets","isBuiltIn":true}])",
       K::dataCorrupted, "Parsed JSON number <65536> does not fit in UInt16.", "[0].triggerKeyCode"},
      {"items missing",
       R"([{"id":"3F371127-B019-4006-84BB-D9EE98927E01","name":"S","triggerKeyCode":1,
            "groupType":"snippets","isBuiltIn":true}])",
       K::keyNotFound, "No value associated with key \"items\".", "[0].items"},
      {"built-in flag null",
       R"([{"id":"3F371127-B019-4006-84BB-D9EE98927E01","name":"S","triggerKeyCode":1,"items":[],
            "groupType":"snippets","isBuiltIn":null}])",
       K::valueNotFound, "Expected Bool value but found null instead.", "[0].isBuiltIn"},
      {"group id not a UUID",
       R"([{"id":"snippets","name":"S","triggerKeyCode":1,"items":[],"groupType":"snippets","isBuiltIn":true}])",
       K::dataCorrupted, "Attempted to decode UUID from invalid UUID string.", "[0].id"},
      {"not an array", R"({"groups":[]})", K::typeMismatch, "Expected to decode Array but found object instead.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = StoredPickerGroups::decode(c.bytes);
    // Must stop the case on failure, as error() may be read only from a result that holds one.
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, c.kind);
    EXPECT_EQ(decoded.error().message, c.message);
    // Checks where the error arose as well as what it was; a level that forgot to add its step
    // would pass the two checks above and fail here.
    EXPECT_EQ(decoded.error().codingPath, c.codingPath);
  }
}

}  // namespace
}  // namespace wf
