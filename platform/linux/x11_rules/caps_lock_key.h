#pragma once
// The Caps Lock key as the X server's keymap (XKB) defines it: its key
// types, symbols and actions per group, and the modifiers, explicit
// components and behaviour bound to it. Remapping replaces this one
// definition and nothing else of the keymap (the user's layouts, options
// and own changes stay), and restoring writes the saved definition back,
// so the keymap is exactly what it was.
//
// A definition is saved as one line of text (serialized / parse).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

struct CapsLockKey {
  static constexpr std::uint32_t f18 = 0xFFCF;
  static constexpr unsigned char oneLevelType = 0;  // XKB's canonical ONE_LEVEL
  static constexpr unsigned char explicitInterpret = 1u << 5;
  static constexpr unsigned char explicitKeyType1 = 1u << 0;

  unsigned keycode = 0;
  unsigned char groupInfo = 0;  // number of groups and how groups beyond it wrap
  std::array<unsigned char, 4> types{};  // key type index of each group
  std::vector<std::uint32_t> symbols;    // groups × levels keysyms
  std::vector<std::array<unsigned char, 8>> actions;  // empty: none
  unsigned char explicitComponents = 0;
  unsigned char modifiers = 0;           // the real modifiers bound to it (Lock)
  unsigned short virtualModifiers = 0;
  std::array<unsigned char, 2> behavior{};
  friend bool operator==(const CapsLockKey&, const CapsLockKey&) = default;

  int groups() const { return groupInfo & 0x0F; }

  // The same key sending F18: one group of one level, no action, no
  // modifier, marked explicit so the server's interpretations leave it so.
  CapsLockKey sendingF18() const;
  bool sendsF18() const;

  std::string serialized() const;
  static std::optional<CapsLockKey> parse(std::string_view line);
};

}  // namespace wf
