#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/keys/modifier_flags.h"
#include "app/keys/shortcut.h"

namespace wf {
namespace {

using namespace modifier_flags;

TEST(KeyNames, TableHoldsTheFortyThreeNamedKeysInOrder) {
  const std::vector<std::pair<std::uint16_t, std::string>> expected = {
      {0, "A"},  {1, "S"},  {2, "D"},  {3, "F"},  {4, "H"},  {5, "G"},  {6, "Z"},      {7, "X"},       {8, "C"},
      {9, "V"},  {11, "B"}, {12, "Q"}, {13, "W"}, {14, "E"}, {15, "R"}, {16, "Y"},     {17, "T"},      {18, "1"},
      {19, "2"}, {20, "3"}, {21, "4"}, {22, "6"}, {23, "5"}, {24, "="}, {25, "9"},     {26, "7"},      {28, "8"},
      {29, "0"}, {31, "O"}, {30, "]"}, {32, "U"}, {33, "["}, {34, "I"}, {35, "P"},     {37, "L"},      {38, "J"},
      {40, "K"}, {44, "/"}, {45, "N"}, {46, "M"}, {49, "Space"}, {36, "Return"}, {48, "Tab"},
  };
  auto table = Shortcut::keyNames();
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table[i].keyCode, expected[i].first);
    EXPECT_EQ(table[i].name, expected[i].second);
    EXPECT_EQ(Shortcut::keyName(expected[i].first), expected[i].second);
  }
}

TEST(KeyNames, NameOfAKeyCode) {
  const std::vector<std::pair<std::uint16_t, std::string>> cases = {
      {0, "A"},           {49, "Space"},      {36, "Return"},     {48, "Tab"},          {24, "="},
      {44, "/"},          {65535, "\u2014"},  {27, "Key 27"},     {10, "Key 10"},       {53, "Key 53"},
      {123, "Key 123"},   {65534, "Key 65534"},
  };
  for (const auto& [code, name] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Shortcut::keyName(code), name);
  }
}

TEST(KeyNames, AssignableKeysAreExactlyTheNamedOnes) {
  std::set<std::uint16_t> expected;
  for (std::uint16_t code = 0; code <= 9; ++code) expected.insert(code);
  for (std::uint16_t code = 11; code <= 26; ++code) expected.insert(code);
  for (std::uint16_t code = 28; code <= 35; ++code) expected.insert(code);
  for (std::uint16_t code : {37, 38, 40, 44, 45, 46, 49, 36, 48}) expected.insert(code);

  std::set<std::uint16_t> assignable(Shortcut::assignableKeyCodes().begin(), Shortcut::assignableKeyCodes().end());
  EXPECT_EQ(assignable, expected);
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
    EXPECT_EQ(Shortcut::isAssignableKeyCode(static_cast<std::uint16_t>(code)), expected.contains(code)) << code;
  }
}

TEST(KeyNames, CombinationStrings) {
  struct Case {
    const char* name;
    std::uint16_t keyCode;
    std::uint64_t modifiers;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"command is Ctrl", 40, command, "Ctrl+K"},
      {"all four in the usual order", 40, command | shift | option | control, "Ctrl+Alt+Shift+Super+K"},
      {"no flags", 40, 0, "K"},
      {"unnamed key keeps its code", 123, shift | command, "Ctrl+Shift+Key 123"},
      {"caps lock and function bits are ignored", 0, capsLock | function | command, "Ctrl+A"},
      {"option is Alt, control is Super", 1, option | control, "Alt+Super+S"},
      {"no key assigned", 65535, control, "Super+\u2014"},
      {"every other bit ignored", 49, ~(control | option | shift | command), "Space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shortcut::comboString(c.keyCode, c.modifiers), c.expected);
  }
}

}  // namespace
}  // namespace wf
