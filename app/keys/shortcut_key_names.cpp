// Key names, the assignable keys and the display text of key combinations.
#include <algorithm>
#include <array>
#include <string>

#include "app/keys/shortcut.h"
#include "platform/modifier_keys.h"

namespace wf {
namespace {

constexpr std::array<Shortcut::KeyName, 43> keyNameTable = {{
    {0, "A"},      {1, "S"},       {2, "D"},    {3, "F"},  {4, "H"},  {5, "G"},  {6, "Z"},  {7, "X"},
    {8, "C"},      {9, "V"},       {11, "B"},   {12, "Q"}, {13, "W"}, {14, "E"}, {15, "R"}, {16, "Y"},
    {17, "T"},     {18, "1"},      {19, "2"},   {20, "3"}, {21, "4"}, {22, "6"}, {23, "5"}, {24, "="},
    {25, "9"},     {26, "7"},      {28, "8"},   {29, "0"}, {31, "O"}, {30, "]"}, {32, "U"}, {33, "["},
    {34, "I"},     {35, "P"},      {37, "L"},   {38, "J"}, {40, "K"}, {44, "/"}, {45, "N"}, {46, "M"},
    {49, "Space"}, {36, "Return"}, {48, "Tab"},
}};

// Sorted once at compile time, so the set is a process-wide constant with no
// first-use race.
constexpr std::array<std::uint16_t, 43> assignableCodes = [] {
  std::array<std::uint16_t, 43> codes{};
  for (std::size_t i = 0; i < keyNameTable.size(); ++i) codes[i] = keyNameTable[i].keyCode;
  std::sort(codes.begin(), codes.end());
  return codes;
}();

}  // namespace

std::span<const Shortcut::KeyName> Shortcut::keyNames() { return keyNameTable; }

std::span<const std::uint16_t> Shortcut::assignableKeyCodes() { return assignableCodes; }

bool Shortcut::isAssignableKeyCode(std::uint16_t keyCode) {
  return std::binary_search(assignableCodes.begin(), assignableCodes.end(), keyCode);
}

std::string Shortcut::keyName(std::uint16_t keyCode) {
  if (keyCode == noKey) return "\u2014";
  for (const KeyName& row : keyNameTable) {
    if (row.keyCode == keyCode) return std::string(row.name);
  }
  return "Key " + std::to_string(keyCode);
}

std::string Shortcut::comboString(std::uint16_t keyCode, std::uint64_t modifiers) {
  // Named after the keys that set the flags here, as a PC keyboard prints
  // them: "Ctrl+Shift+4".
  std::string text;
  for (const ModifierKeyFlag& modifier : modifierKeyFlags) {
    if (modifiers & modifier.flag) (text += modifier.name) += '+';
  }
  return text + keyName(keyCode);
}

}  // namespace wf
