#pragma once
// The Caps Lock remap on X11, through XKB: the Caps Lock key's definition
// is read from the server's keymap, saved with our process id
// (SavedCapsLockKeys), and replaced by one that sends F18; restoring
// writes the saved definition back. Only that key changes, so the user's
// layouts, options and own changes stay, and the keymap after a restore
// is exactly the one before. A Caps Lock lock that is on when the key is
// remapped is switched off (nothing could switch it off while the key
// sends F18) and stays off after the restore.
//
// A definition left behind by a process that no longer runs (it crashed,
// or was killed) is written back before anything else at the next apply.
// When the keymap changes under us (another program loads a layout, a new
// keyboard brings its own keymap) and Caps Lock stops sending F18,
// keyboardMappingChanged takes the key as it is now as the one to restore
// and remaps it again.
//
// The errors' descriptions are whole lines to print after
// "CapsLockRemapper: "; lines about work nobody asked for (a left-behind
// definition restored, a remap renewed) are printed here.
//
// Main thread.
#include <optional>
#include <string>

#include "platform/caps_lock_remap.h"
#include "platform/linux/x11_rules/caps_lock_key_access.h"
#include "platform/linux/x11_rules/saved_caps_lock_keys.h"

namespace wf {

class XkbCapsLockRemap : public CapsLockRemap {
 public:
  // `access` is null without an X11 display; `display` names the display
  // the saved definitions belong to.
  XkbCapsLockRemap(CapsLockKeyAccess* access, SavedCapsLockKeys saved, std::string display)
      : access_(access), saved_(std::move(saved)), display_(std::move(display)) {}
  // Restores, as the application's exit would.
  ~XkbCapsLockRemap() override;

  bool isAvailable() const override { return access_ != nullptr; }
  [[nodiscard]] std::expected<void, CapsLockRemapError> apply() override;
  [[nodiscard]] std::expected<void, CapsLockRemapError> restore() override;

  // Called after the server said the keyboard mapping changed.
  void keyboardMappingChanged();

  bool isApplied() const { return original_.has_value(); }

  // $XDG_RUNTIME_DIR/wrenfold; without a runtime folder, `fallback`.
  static std::string folderFromEnvironment(const std::string& fallback);

 private:
  [[nodiscard]] std::expected<void, CapsLockRemapError> remap(const CapsLockKey& current);
  void restoreLeftBehind();

  CapsLockKeyAccess* access_;
  SavedCapsLockKeys saved_;
  std::string display_;
  std::optional<CapsLockKey> original_;  // while remapped
};

}  // namespace wf
