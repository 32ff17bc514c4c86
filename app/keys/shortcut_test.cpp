#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys/shortcut.h"
#include "app/keys/shortcut_category.h"
#include "app/keys/stored_shortcut_list.h"
#include "platform/base/json.h"

namespace wf {
namespace {

using A = ShortcutAction;

const Uuid shortcutID = *Uuid::parse("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
const Uuid groupID = *Uuid::parse("5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11");

// One action of every case, in declaration order, with payloads that are
// not their types' defaults.
std::vector<ShortcutAction> oneOfEachCase() {
  return {
      A::insertDate("yyyy-MM-dd"),
      A::insertTime("HH:mm"),
      A::insertDateTime("yyyy-MM-dd HH:mm"),
      A::insertISOWeek(),
      A::insertISO8601(),
      A::pastePlainText(),
      A::pasteMarkdownAsRichText("slack"),
      A::insertCustomText("Best regards,\nYour Name"),
      A::secondaryClipboardCopy(),
      A::secondaryClipboardPaste(),
      A::saveToNotebook(),
      A::saveToNotebookHighlighted(),
      A::openNotebook(),
      A::saveWithComment(),
      A::openPicker(groupID),
      A::simulateKeyCombo(40, 0x100000 | 0x20000),
      A::runAppleShortcut("Make GIF", true),
      A::dictate(),
  };
}

TEST(ShortcutCategory, RawValuesInListOrder) {
  const std::vector<std::string> expected = {"Date & Time",       "Clipboard",  "Notebook",  "Personal Snippets",
                                             "Key Combos",        "Automations", "Dictation"};
  ASSERT_EQ(allShortcutCategories.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rawValue(allShortcutCategories[i]), expected[i]);
    EXPECT_EQ(shortcutCategoryFromRawValue(expected[i]), allShortcutCategories[i]);
  }
}

TEST(ShortcutCategory, FromRawValueIsExactAndCaseSensitive) {
  EXPECT_EQ(shortcutCategoryFromRawValue("Key Combos"), ShortcutCategory::keyCombo);
  EXPECT_EQ(shortcutCategoryFromRawValue("key combos"), std::nullopt);
  EXPECT_EQ(shortcutCategoryFromRawValue(""), std::nullopt);
  EXPECT_EQ(shortcutCategoryFromRawValue("Key Combos "), std::nullopt);
  EXPECT_EQ(shortcutCategoryFromRawValue("keyCombo"), std::nullopt);
}

TEST(ShortcutAction, CategoryOfEveryCase) {
  using C = ShortcutCategory;
  const std::vector<C> expected = {
      C::dateTime,  C::dateTime,  C::dateTime,  C::dateTime,         C::dateTime,         C::clipboard,
      C::clipboard, C::personalSnippets,        C::clipboard,        C::clipboard,        C::notebook,
      C::notebook,  C::notebook,  C::notebook,  C::personalSnippets, C::keyCombo,         C::appleShortcuts,
      C::dictation,
  };
  const auto actions = oneOfEachCase();
  ASSERT_EQ(actions.size(), expected.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(A::caseName(actions[i].kind()));
    EXPECT_EQ(static_cast<std::size_t>(actions[i].kind()), i);
    EXPECT_EQ(actions[i].category(), expected[i]);
  }
  // The payload never moves an action to another category.
  EXPECT_EQ(A::insertCustomText("").category(), C::personalSnippets);
  EXPECT_EQ(A::openPicker(Uuid()).category(), C::personalSnippets);
}

TEST(ShortcutAction, EqualityComparesEveryPayloadValue) {
  struct Case {
    const char* name;
    ShortcutAction a;
    ShortcutAction b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"same case, no payload", A::pastePlainText(), A::pastePlainText(), true},
      {"different cases", A::pastePlainText(), A::secondaryClipboardPaste(), false},
      {"date patterns differ", A::insertDate("yyyy-MM-dd"), A::insertDate("dd.MM.yyyy"), false},
      {"date and time with one pattern", A::insertDate("HH:mm"), A::insertTime("HH:mm"), false},
      {"targets differ", A::pasteMarkdownAsRichText("notes"), A::pasteMarkdownAsRichText("Notes"), false},
      {"canonically equivalent texts", A::insertCustomText("caf\u00E9"), A::insertCustomText("cafe\u0301"), true},
      {"group ids differ", A::openPicker(groupID), A::openPicker(shortcutID), false},
      {"key codes differ", A::simulateKeyCombo(1, 0x100000), A::simulateKeyCombo(2, 0x100000), false},
      {"modifiers differ", A::simulateKeyCombo(1, 0x100000), A::simulateKeyCombo(1, 0x120000), false},
      {"capture flags differ", A::runAppleShortcut("x", true), A::runAppleShortcut("x", false), false},
      {"shortcut names differ", A::runAppleShortcut("x", true), A::runAppleShortcut("y", true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(Shortcut, EqualityTakesAllFiveFields) {
  const Shortcut base(shortcutID, 1, "Save", A::saveToNotebook(), true);
  EXPECT_EQ(base, Shortcut(shortcutID, 1, "Save", A::saveToNotebook(), true));
  EXPECT_NE(base, Shortcut(Uuid::random(), 1, "Save", A::saveToNotebook(), true));
  EXPECT_NE(base, Shortcut(shortcutID, 2, "Save", A::saveToNotebook(), true));
  EXPECT_NE(base, Shortcut(shortcutID, 1, "Save it", A::saveToNotebook(), true));
  EXPECT_NE(base, Shortcut(shortcutID, 1, "Save", A::saveToNotebookHighlighted(), true));
  EXPECT_NE(base, Shortcut(shortcutID, 1, "Save", A::saveToNotebook(), false));
}

TEST(StoredShortcutList, EveryCaseSurvivesEncodingAndDecoding) {
  std::vector<Shortcut> list;
  for (const ShortcutAction& action : oneOfEachCase()) {
    list.emplace_back(Uuid::random(), static_cast<std::uint16_t>(list.size()), "Label", action, list.size() % 2 == 0);
  }
  list.emplace_back(Uuid::random(), Shortcut::noKey, "", A::simulateKeyCombo(0, 0), false);
  list.emplace_back(Uuid::random(), 65535, "max", A::simulateKeyCombo(65535, ~std::uint64_t{0}), true);

  auto bytes = StoredShortcutList::encode(list);
  ASSERT_TRUE(bytes);
  auto decoded = StoredShortcutList::decode(*bytes);
  ASSERT_TRUE(decoded) << decoded.error().description();
  EXPECT_EQ(*decoded, list);
}

TEST(StoredShortcutList, WritesTheDocumentedForm) {
  const std::vector<Shortcut> list = {
      Shortcut(shortcutID, 2, "Insert Date", A::insertDate("yyyy-MM-dd"), true),
      Shortcut(shortcutID, 35, "Paste as Plain Text", A::pastePlainText(), false),
      Shortcut(shortcutID, 40, "Combo", A::simulateKeyCombo(123, 0x100000), true),
      Shortcut(shortcutID, 3, "Run", A::runAppleShortcut("Make GIF", false), true),
      Shortcut(shortcutID, 37, "Prompts", A::openPicker(*Uuid::parse("5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11")), true),
  };
  auto bytes = StoredShortcutList::encode(list);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->find('\n'), std::string::npos);
  EXPECT_EQ(bytes->find(": "), std::string::npos);

  const Json expected = Json::parse(R"([
    {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","keyCode":2,"label":"Insert Date",
     "action":{"insertDate":{"format":"yyyy-MM-dd"}},"isEnabled":true},
    {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","keyCode":35,"label":"Paste as Plain Text",
     "action":{"pastePlainText":{}},"isEnabled":false},
    {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","keyCode":40,"label":"Combo",
     "action":{"simulateKeyCombo":{"keyCode":123,"modifiers":1048576}},"isEnabled":true},
    {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","keyCode":3,"label":"Run",
     "action":{"runAppleShortcut":{"name":"Make GIF","captureSelection":false}},"isEnabled":true},
    {"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","keyCode":37,"label":"Prompts",
     "action":{"openPicker":{"groupID":"5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11"}},"isEnabled":true}
  ])");
  EXPECT_EQ(Json::parse(*bytes), expected);
}

// The stored list with one element whose "action" member is `action` and
// whose other members are as given.
std::string storedWith(const std::string& action, const std::string& id = "\"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3\"",
                       const std::string& keyCode = "2") {
  return R"([{"id":"6F9619FF-8B86-4011-B42D-00CF4FC964FF","keyCode":1,"label":"ok",
             "action":{"saveToNotebook":{}},"isEnabled":true},
            {"id":)" +
         id + R"(,"keyCode":)" + keyCode + R"(,"label":"x","action":)" + action + R"(,"isEnabled":true}])";
}

TEST(StoredShortcutList, AcceptedVariations) {
  struct Case {
    const char* name;
    std::string bytes;
    ShortcutAction action;
  };
  const std::vector<Case> cases = {
      {"empty payload object", storedWith(R"({"pastePlainText":{}})"), A::pastePlainText()},
      {"foreign member beside the case", storedWith(R"({"pastePlainText":{},"pastePlaintext":7})"),
       A::pastePlainText()},
      {"payload of a case without one is ignored", storedWith(R"({"openNotebook":{"format":1}})"),
       A::openNotebook()},
      {"extra payload members are ignored", storedWith(R"({"insertDate":{"format":"d","x":null}})"),
       A::insertDate("d")},
      {"lower-case group id", storedWith(R"({"openPicker":{"groupID":"5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11"}})"),
       A::openPicker(groupID)},
      {"largest modifiers", storedWith(R"({"simulateKeyCombo":{"keyCode":65535,"modifiers":18446744073709551615}})"),
       A::simulateKeyCombo(65535, ~std::uint64_t{0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = StoredShortcutList::decode(c.bytes);
    ASSERT_TRUE(decoded) << decoded.error().description();
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[1].action, c.action);
    EXPECT_EQ((*decoded)[1].id(), *Uuid::parse("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3"));
  }

  auto unassigned = StoredShortcutList::decode(storedWith(R"({"dictate":{}})", "\"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3\"", "65535"));
  ASSERT_TRUE(unassigned);
  EXPECT_EQ((*unassigned)[1].keyCode, Shortcut::noKey);
  EXPECT_EQ(Shortcut::keyName((*unassigned)[1].keyCode), "\u2014");
}

TEST(StoredShortcutList, AnyBadElementFailsTheWholeArray) {
  using K = DecodeError::Kind;
  struct Case {
    const char* name;
    std::string bytes;
    K kind;
    std::string message;
    std::string codingPath;
  };
  const std::string countText = "Invalid number of keys found, expected one.";
  const std::vector<Case> cases = {
      {"empty action object", storedWith("{}"), K::typeMismatch, countText, "[1].action"},
      {"only a misspelt case name", storedWith(R"({"pastePlainTexT":{}})"), K::typeMismatch, countText, "[1].action"},
      {"two case names", storedWith(R"({"insertDate":{"format":"d"},"insertTime":{"format":"t"}})"), K::typeMismatch,
       countText, "[1].action"},
      {"case value true", storedWith(R"({"pastePlainText":true})"), K::typeMismatch,
       "Expected to decode Dictionary but found boolean instead.", "[1].action.pastePlainText"},
      {"case value null", storedWith(R"({"pastePlainText":null})"), K::valueNotFound,
       "Expected Dictionary value but found null instead.", "[1].action.pastePlainText"},
      {"action is an array", storedWith("[]"), K::typeMismatch,
       "Expected to decode Dictionary but found array instead.", "[1].action"},
      {"key combo without modifiers", storedWith(R"({"simulateKeyCombo":{"keyCode":1}})"), K::keyNotFound,
       "No value associated with key \"modifiers\".", "[1].action.simulateKeyCombo.modifiers"},
      {"apple shortcut without capture flag", storedWith(R"({"runAppleShortcut":{"name":"x"}})"), K::keyNotFound,
       "No value associated with key \"captureSelection\".", "[1].action.runAppleShortcut.captureSelection"},
      {"pattern of the wrong type", storedWith(R"({"insertTime":{"format":5}})"), K::typeMismatch,
       "Expected to decode String but found number instead.", "[1].action.insertTime.format"},
      {"group id not a UUID", storedWith(R"({"openPicker":{"groupID":"5B0C7A52"}})"), K::dataCorrupted,
       "Attempted to decode UUID from invalid UUID string.", "[1].action.openPicker.groupID"},
      {"combo key code too large", storedWith(R"({"simulateKeyCombo":{"keyCode":65536,"modifiers":0}})"),
       K::dataCorrupted, "Parsed JSON number <65536> does not fit in UInt16.", "[1].action.simulateKeyCombo.keyCode"},
      {"negative modifiers", storedWith(R"({"simulateKeyCombo":{"keyCode":1,"modifiers":-1}})"), K::dataCorrupted,
       "Parsed JSON number <-1> does not fit in UInt64.", "[1].action.simulateKeyCombo.modifiers"},
      {"key code 70000", storedWith(R"({"dictate":{}})", "\"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3\"", "70000"),
       K::dataCorrupted, "Parsed JSON number <70000> does not fit in UInt16.", "[1].keyCode"},
      {"key code -1", storedWith(R"({"dictate":{}})", "\"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3\"", "-1"),
       K::dataCorrupted, "Parsed JSON number <-1> does not fit in UInt16.", "[1].keyCode"},
      {"key code with a fraction", storedWith(R"({"dictate":{}})", "\"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3\"", "1.5"),
       K::dataCorrupted, "Parsed JSON number <1.5> does not fit in UInt16.", "[1].keyCode"},
      {"id not a UUID", storedWith(R"({"dictate":{}})", "\"{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}\""),
       K::dataCorrupted, "Attempted to decode UUID from invalid UUID string.", "[1].id"},
      {"missing label", R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","keyCode":1,
                             "action":{"dictate":{}},"isEnabled":true}])",
       K::keyNotFound, "No value associated with key \"label\".", "[0].label"},
      {"enabled flag as a number", R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","keyCode":1,"label":"",
                                       "action":{"dictate":{}},"isEnabled":1}])",
       K::typeMismatch, "Expected to decode Bool but found number instead.", "[0].isEnabled"},
      {"element not an object", R"([1])", K::typeMismatch, "Expected to decode Dictionary but found number instead.",
       "[0]"},
      {"not an array", R"({})", K::typeMismatch, "Expected to decode Array but found object instead.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = StoredShortcutList::decode(c.bytes);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, c.kind);
    EXPECT_EQ(decoded.error().message, c.message);
    EXPECT_EQ(decoded.error().codingPath, c.codingPath);
  }
}

TEST(StoredShortcutList, DataThatIsNotJsonFails) {
  for (const char* bytes : {"", "[", "[{\"id\":", "not json", "[]x"}) {
    SCOPED_TRACE(bytes);
    auto decoded = StoredShortcutList::decode(bytes);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, DecodeError::Kind::dataCorrupted);
  }
  auto empty = StoredShortcutList::decode("[]");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace wf
