/*
 * Builds the F18 version of a key definition and turns definitions into one line of text and back.
 * The line has fixed words in a fixed order, with the keycode and the counts in decimal and the
 * rest in hex. parse reads it strictly from left to right and gives nothing at the first
 * deviation, so a damaged line never yields a half-filled key.
 */
#include "platform/linux/x11_rules/caps_lock_key.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace wf {
namespace {

std::string hex(unsigned long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lx", value);
  return buffer;
}

// The whole token must be hex: "zz" stops at its first letter and is refused. Sixteen digits fill
// 64 bits; the narrower range of each field is checked by the caller.
bool readHex(std::istringstream& in, unsigned long& value) {
  std::string token;
  if (!(in >> token) || token.empty() || token.size() > 16) return false;
  char* end = nullptr;
  value = std::strtoul(token.c_str(), &end, 16);
  return *end == '\0';
}

bool expect(std::istringstream& in, const char* word) {
  std::string token;
  return (in >> token) && token == word;
}

}  // namespace

// Starts from an empty key, so the real and virtual modifiers are dropped; only keycode and
// behaviour are carried over.
CapsLockKey CapsLockKey::sendingF18() const {
  CapsLockKey key;
  key.keycode = keycode;
  key.groupInfo = 1;  // one group; groups beyond it wrap
  key.types = {oneLevelType, 0, 0, 0};
  key.symbols = {f18};
  key.actions = {std::array<unsigned char, 8>{}};  // NoAction
  // Gives 0x21: the server then keeps this action and key type instead of deriving them from the
  // symbol.
  key.explicitComponents = explicitInterpret | explicitKeyType1;
  key.behavior = behavior;
  return key;
}

// Looks at groups and symbols only, so a key that sends F18 but still has a modifier counts too.
bool CapsLockKey::sendsF18() const { return groups() == 1 && symbols == std::vector<std::uint32_t>{f18}; }

// "keycode 42 info 1 types 0 0 0 0 symbols 1 ffe5 actions 1 0c02... explicit 0 modifiers 2 virtual 0 behavior 0 0"
std::string CapsLockKey::serialized() const {
  std::string line = "keycode " + std::to_string(keycode) + " info " + hex(groupInfo) + " types";
  for (auto type : types) line += " " + hex(type);
  line += " symbols " + std::to_string(symbols.size());
  for (auto symbol : symbols) line += " " + hex(symbol);
  line += " actions " + std::to_string(actions.size());
  for (const auto& action : actions) {
    line += " ";
    for (auto byte : action) {
      char pair[3];
      // Two digits for each byte, zeros included, since parse expects exactly 16 characters for an
      // action.
      std::snprintf(pair, sizeof pair, "%02x", byte);
      line += pair;
    }
  }
  line += " explicit " + hex(explicitComponents) + " modifiers " + hex(modifiers) + " virtual " + hex(virtualModifiers) +
          " behavior " + hex(behavior[0]) + " " + hex(behavior[1]);
  return line;
}

std::optional<CapsLockKey> CapsLockKey::parse(std::string_view line) {
  std::istringstream in{std::string(line)};
  CapsLockKey key;
  unsigned long value = 0;
  std::size_t count = 0;
  // X keycodes run from 8 to 255.
  if (!expect(in, "keycode") || !(in >> key.keycode) || key.keycode < 8 || key.keycode > 255) return std::nullopt;
  if (!expect(in, "info") || !readHex(in, value) || value > 0xFF) return std::nullopt;
  key.groupInfo = static_cast<unsigned char>(value);
  if (!expect(in, "types")) return std::nullopt;
  for (auto& type : key.types) {
    if (!readHex(in, value) || value > 0xFF) return std::nullopt;
    type = static_cast<unsigned char>(value);
  }
  // A key has at most 4 groups of at most 63 levels.
  if (!expect(in, "symbols") || !(in >> count) || count > 4 * 63) return std::nullopt;
  // The count is already bounded here, so a damaged one such as 9999 cannot make the list grow.
  for (std::size_t i = 0; i < count; ++i) {
    if (!readHex(in, value) || value > 0xFFFFFFFFul) return std::nullopt;
    key.symbols.push_back(static_cast<std::uint32_t>(value));
  }
  // A count of 0 is valid and means the key has no actions.
  if (!expect(in, "actions") || !(in >> count) || count > 4 * 63) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    std::string token;
    if (!(in >> token) || token.size() != 16) return std::nullopt;
    std::array<unsigned char, 8> action{};
    for (std::size_t b = 0; b < 8; ++b) {
      char* end = nullptr;
      std::string pair = token.substr(b * 2, 2);
      action[b] = static_cast<unsigned char>(std::strtoul(pair.c_str(), &end, 16));
      if (*end != '\0') return std::nullopt;
    }
    key.actions.push_back(action);
  }
  if (!expect(in, "explicit") || !readHex(in, value) || value > 0xFF) return std::nullopt;
  key.explicitComponents = static_cast<unsigned char>(value);
  if (!expect(in, "modifiers") || !readHex(in, value) || value > 0xFF) return std::nullopt;
  key.modifiers = static_cast<unsigned char>(value);
  if (!expect(in, "virtual") || !readHex(in, value) || value > 0xFFFF) return std::nullopt;
  key.virtualModifiers = static_cast<unsigned short>(value);
  if (!expect(in, "behavior")) return std::nullopt;
  for (auto& byte : key.behavior) {
    if (!readHex(in, value) || value > 0xFF) return std::nullopt;
    byte = static_cast<unsigned char>(value);
  }
  std::string rest;
  // Anything after the last field makes the line invalid.
  if (in >> rest) return std::nullopt;
  // The low four bits hold the group count, so info 12 means two groups. Actions go with the
  // symbols one to one, or are absent altogether.
  if (key.groups() > 4 || (!key.actions.empty() && key.actions.size() != key.symbols.size())) return std::nullopt;
  return key;
}

}  // namespace wf
