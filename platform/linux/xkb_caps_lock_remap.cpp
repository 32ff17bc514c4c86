/*
 * Drives xkbcomp through one cycle: read the keymap, edit the text, save the original, load the
 * edited one, and later load the original back. While applied_ is true a saved keymap of ours
 * waits to be restored, and the flag gates restore and keyboardMappingChanged. apply and a keymap
 * change both end in remapCurrent, which does the edit, save and load; load serves both
 * directions, with Purpose choosing the error wording.
 */
#include "platform/linux/xkb_caps_lock_remap.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/base/diagnostics.h"
#include "platform/base/files.h"
#include "platform/linux/caps_lock_keymap.h"

namespace wf {
namespace {

std::string exitText(const ExitStatus& status) {
  if (status.kind == ExitStatus::Kind::signaled) return "xkbcomp was ended by signal " + std::to_string(status.code);
  return "xkbcomp exited with status " + std::to_string(status.code);
}

CapsLockRemapError noDisplay() { return {"No X11 display: Caps Lock can only be remapped in an X11 session"}; }

}  // namespace

XkbCapsLockRemap::~XkbCapsLockRemap() {
  // A destructor cannot report the error; if the load fails, the saved file stays on disk.
  if (applied_) (void)restore();
}

std::string XkbCapsLockRemap::folderFromEnvironment(const std::string& fallback) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Unset, empty or relative values give the fallback; "/run/user/1000" gives
  // "/run/user/1000/wrenfold".
  if (runtime && *runtime == '/') return std::string(runtime) + "/wrenfold";
  return fallback;
}

std::expected<std::string, CapsLockRemapError> XkbCapsLockRemap::readKeymap() {
  auto output = processes_.runCapturingOutput(xkbcompPath, {"-xkb", display_, "-"});
  if (!output) return std::unexpected(CapsLockRemapError{"Failed to run xkbcomp: " + output.error().description()});
  if (!output->status.succeeded()) return std::unexpected(CapsLockRemapError{exitText(output->status)});
  return std::move(output->standardOutput);
}

std::expected<void, CapsLockRemapError> XkbCapsLockRemap::load(const std::string& path, Purpose purpose) {
  auto status = processes_.run(xkbcompPath, {"-w", "0", path, display_});
  // A restore puts "Failed to restore: " before either failure, while an apply says "Failed to run
  // xkbcomp: " only when the program could not be run.
  const std::string restoring = purpose == Purpose::restore ? "Failed to restore: " : "";
  if (!status)
    return std::unexpected(CapsLockRemapError{(purpose == Purpose::restore ? restoring : "Failed to run xkbcomp: ") +
                                              status.error().description()});
  if (!status->succeeded()) return std::unexpected(CapsLockRemapError{restoring + exitText(*status)});
  return {};
}

std::expected<void, CapsLockRemapError> XkbCapsLockRemap::remapCurrent(const std::string& keymap) {
  // Edited before anything is saved, so a keymap that cannot be remapped leaves no file.
  auto edited = CapsLockKeymap::remapped(keymap);
  if (!edited) return std::unexpected(edited.error());
  // The original must be on disk before the load below, or a crash right after it would leave no
  // keymap to restore.
  auto savedPath = saved_.save(display_, keymap);
  if (!savedPath)
    return std::unexpected(CapsLockRemapError{"Failed to save the keymap in " + saved_.folder() + ": " +
                                              savedPath.error().description()});
  const std::string editedPath = saved_.folder() + "/remapped-" + std::to_string(::getpid()) + ".xkb";
  if (auto written = writeFileAtomically(editedPath, *edited, 0600); !written) {
    saved_.remove(*savedPath);
    return std::unexpected(CapsLockRemapError{"Failed to write the remapped keymap: " + written.error().description()});
  }
  auto loaded = load(editedPath, Purpose::apply);
  ::unlink(editedPath.c_str());
  if (!loaded) {
    // The server kept the keymap it had: nothing to restore.
    saved_.remove(*savedPath);
    return loaded;
  }
  applied_ = true;
  return {};
}

void XkbCapsLockRemap::restoreLeftBehind() {
  for (const auto& left : saved_.leftBehind(display_)) {
    if (auto loaded = load(left.path, Purpose::restore); !loaded) {
      logRawLine("CapsLockRemapper: " + loaded.error().description());
      continue;
    }
    saved_.remove(left.path);
    logRawLine("CapsLockRemapper: Caps Lock restored from the keymap left by process " + std::to_string(left.owner.pid));
  }
}

std::expected<void, CapsLockRemapError> XkbCapsLockRemap::apply() {
  if (display_.empty()) return std::unexpected(noDisplay());
  // Must come before the read: otherwise the remapped keymap of a crashed process would be taken
  // for the user's own and saved.
  restoreLeftBehind();
  auto keymap = readKeymap();
  if (!keymap) return std::unexpected(keymap.error());
  // Already ours (a second apply): nothing to do.
  if (applied_ && CapsLockKeymap::isRemapped(*keymap)) return {};
  return remapCurrent(*keymap);
}

std::expected<void, CapsLockRemapError> XkbCapsLockRemap::restore() {
  if (!applied_) return {};
  if (display_.empty()) return std::unexpected(noDisplay());
  const std::string path = saved_.ownPath();
  if (auto loaded = load(path, Purpose::restore); !loaded) return loaded;
  // Reached only after a successful load; a failed one keeps both file and flag, so restore can be
  // called again.
  saved_.remove(path);
  applied_ = false;
  return {};
}

void XkbCapsLockRemap::keyboardMappingChanged(bool f18Mapped) {
  if (!applied_ || f18Mapped) return;
  auto keymap = readKeymap();
  if (!keymap) {
    logRawLine("CapsLockRemapper: " + keymap.error().description());
    return;
  }
  // Saving a keymap that already holds the remap would lose the user's own.
  if (CapsLockKeymap::isRemapped(*keymap)) return;
  // The new keymap is what the user has now: it is the one to restore.
  applied_ = false;
  // On failure applied_ stays false, so restore and further mapping changes do nothing until an
  // apply succeeds.
  if (auto remapped = remapCurrent(*keymap); !remapped) {
    logRawLine("CapsLockRemapper: " + remapped.error().description());
    return;
  }
  logRawLine("CapsLockRemapper: Caps Lock → F18 active again after a keymap change");
}

}  // namespace wf
