#pragma once
// The Caps Lock remap on X11, through XKB: the server's keymap is read with
// xkbcomp, saved with our process id (SavedKeymaps), edited so that the
// physical Caps Lock key sends F18 (CapsLockKeymap) and loaded back; the
// user's layouts, options and own changes stay. Restoring loads the saved
// keymap again and removes the file.
//
// A keymap left behind by a process that no longer runs (it crashed, or was
// killed) is restored before anything else at the next apply. When the
// keymap changes under us (another program loads a layout, a keyboard is
// plugged in and brings its own keymap) and Caps Lock stops sending F18,
// keyboardMappingChanged takes the new keymap as the one to restore and
// remaps it again.
//
// The errors' descriptions are whole lines to print after "CapsLockRemapper: ",
// in the wording of the macOS utility's lines with xkbcomp's cause in its
// place. Lines about work the caller did not ask for (a left-behind keymap
// restored, a remap renewed) are printed here.
//
// Main thread; each call blocks until xkbcomp has exited (tens of
// milliseconds).
#include <string>

#include "platform/caps_lock_remap.h"
#include "platform/linux/saved_keymaps.h"
#include "platform/process.h"

namespace wf {

class XkbCapsLockRemap : public CapsLockRemap {
 public:
  static constexpr const char* xkbcompPath = "/usr/bin/xkbcomp";

  // `display` is the X display's name (empty when there is none).
  XkbCapsLockRemap(ProcessRunner& processes, SavedKeymaps saved, std::string display)
      : processes_(processes), saved_(std::move(saved)), display_(std::move(display)) {}
  // Restores, like the application's exit would.
  ~XkbCapsLockRemap() override;

  std::expected<void, CapsLockRemapError> apply() override;
  std::expected<void, CapsLockRemapError> restore() override;

  // Called after the server said the keyboard mapping changed, with whether
  // some key still sends F18.
  void keyboardMappingChanged(bool f18Mapped);

  bool isApplied() const { return applied_; }

  // $XDG_RUNTIME_DIR/wrenfold; without a runtime folder, `fallback`.
  static std::string folderFromEnvironment(const std::string& fallback);

 private:
  std::expected<std::string, CapsLockRemapError> readKeymap();
  enum class Purpose { apply, restore };
  std::expected<void, CapsLockRemapError> load(const std::string& path, Purpose purpose);
  std::expected<void, CapsLockRemapError> remapCurrent(const std::string& keymap);
  void restoreLeftBehind();

  ProcessRunner& processes_;
  SavedKeymaps saved_;
  std::string display_;
  bool applied_ = false;
};

}  // namespace wf
