#pragma once
// The edit that turns a complete XKB keymap (as `xkbcomp -xkb` writes the
// server's keymap) into the same keymap with the physical Caps Lock key
// sending F18: the key <CAPS> gets one level with the F18 keysym and leaves
// the Lock modifier. Everything else (layouts, groups, options, the user's
// own changes) stays as it was, so restoring means loading the unedited
// text again.
#include <expected>
#include <string>
#include <string_view>

#include "platform/caps_lock_remap.h"

namespace wf {

struct CapsLockKeymap {
  // The statement that makes <CAPS> send F18.
  static constexpr std::string_view capsSendsF18 = "key <CAPS> { type= \"ONE_LEVEL\", symbols[Group1]= [ F18 ] };";

  // The edited keymap. Fails when the text has no symbols section or no
  // <CAPS> key among its key codes.
  static std::expected<std::string, CapsLockRemapError> remapped(std::string_view keymap);

  // Whether <CAPS> already sends F18 in this keymap (a remap of ours that
  // was never undone).
  static bool isRemapped(std::string_view keymap);
};

}  // namespace wf
