/*
 * Swaps the Caps Lock key's definition for one that sends F18 and puts the saved one back. apply
 * clears up after dead processes, reads the key and passes it to remap, which saves it to a file,
 * writes the new key and only then fills original_. That field means "remapped by us": restore and
 * keyboardMappingChanged do nothing while it is empty.
 */
#include "platform/linux/x11_rules/xkb_caps_lock_remap.h"

#include <cstdlib>

#include "platform/base/diagnostics.h"

namespace wf {
namespace {

CapsLockRemapError noDisplay() { return {"No X11 display: Caps Lock can only be remapped in an X11 session"}; }

// The two texts are joined as they are, so `what` has to bring its own ": " at the end.
CapsLockRemapError failedTo(const char* what, const CapsLockRemapError& cause) {
  return {std::string(what) + cause.description()};
}

}  // namespace

XkbCapsLockRemap::~XkbCapsLockRemap() {
  // A destructor has no caller to hand the error to, so it is logged.
  if (auto restored = restore(); !restored) logRawLine("CapsLockRemapper: " + restored.error().description());
}

std::string XkbCapsLockRemap::folderFromEnvironment(const std::string& fallback) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute path counts: an unset, empty or relative value gives `fallback`.
  if (runtime && *runtime == '/') return std::string(runtime) + "/wrenfold";
  return fallback;
}

void XkbCapsLockRemap::restoreLeftBehind() {
  for (const auto& left : saved_.leftBehind(display_)) {
    // Without a newline, find gives npos and substr keeps the whole text.
    auto key = CapsLockKey::parse(left.contents.substr(0, left.contents.find('\n')));
    if (!key) {
      logRawLine("CapsLockRemapper: Failed to restore: unreadable saved key in " + left.path);
      continue;
    }
    // A refused write skips the remove below, so the file is still there for a later apply.
    if (auto written = access_->write(*key); !written) {
      logRawLine("CapsLockRemapper: " + failedTo("Failed to restore: ", written.error()).description());
      continue;
    }
    saved_.remove(left.path);
    logRawLine("CapsLockRemapper: Caps Lock restored as process " + std::to_string(left.owner.pid) + " left it");
  }
}

std::expected<void, CapsLockRemapError> XkbCapsLockRemap::remap(const CapsLockKey& current) {
  // Saved before the keymap is touched: a process killed right after the write still leaves the
  // user's key on disk.
  auto savedPath = saved_.save(display_, current.serialized() + "\n");
  if (!savedPath)
    return std::unexpected(CapsLockRemapError{"Failed to save the Caps Lock key in " + saved_.folder() + ": " +
                                              savedPath.error().description()});
  if (auto written = access_->write(current.sendingF18()); !written) {
    // The server kept the key as it was: nothing to restore.
    saved_.remove(*savedPath);
    return std::unexpected(failedTo("Failed to change the keymap: ", written.error()));
  }
  original_ = current;
  // A lock left on now would stay on: the key that switches it off sends
  // F18. Restoring does not switch it on again.
  if (auto off = access_->switchLockOff(); !off)
    logRawLine("CapsLockRemapper: " + failedTo("Failed to switch Caps Lock off: ", off.error()).description());
  return {};
}

std::expected<void, CapsLockRemapError> XkbCapsLockRemap::apply() {
  if (!access_) return std::unexpected(noDisplay());
  // Has to come before the read: otherwise a crashed process's F18 key would be taken for the
  // user's own and saved as the one to restore.
  restoreLeftBehind();
  auto current = access_->read();
  if (!current) return std::unexpected(failedTo("Failed to read the keymap: ", current.error()));
  // Already ours (a second apply).
  if (original_ && current->sendsF18()) return {};
  return remap(*current);
}

std::expected<void, CapsLockRemapError> XkbCapsLockRemap::restore() {
  if (!original_) return {};
  if (!access_) return std::unexpected(noDisplay());
  if (auto written = access_->write(*original_); !written)
    return std::unexpected(failedTo("Failed to restore: ", written.error()));
  // Removed only after the write succeeded; until then file and original_ both stay, so restore
  // can be tried again.
  saved_.remove(saved_.ownPath());
  original_.reset();
  return {};
}

void XkbCapsLockRemap::keyboardMappingChanged() {
  if (!original_ || !access_) return;
  auto current = access_->read();
  if (!current) {
    logRawLine("CapsLockRemapper: " + failedTo("Failed to read the keymap: ", current.error()).description());
    return;
  }
  // Going on here would save our own F18 key as the one to restore.
  if (current->sendsF18()) return;
  // The key as it is now is what the user has: it is the one to restore.
  original_.reset();
  if (auto remapped = remap(*current); !remapped) {
    logRawLine("CapsLockRemapper: " + remapped.error().description());
    return;
  }
  logRawLine("CapsLockRemapper: Caps Lock → F18 active again after a keymap change");
}

}  // namespace wf
