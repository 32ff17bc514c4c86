#include "app/keys/keystrokes.h"

#include <optional>
#include <utility>

#include "app/keys/modifier_flags.h"

namespace wf {

Keystrokes::Keystrokes(Services services)
    : services_(services), pasteSessions_(services.pasteboard, services.mainQueue) {}

Keystrokes::~Keystrokes() = default;

void Keystrokes::postCommandKey(std::uint16_t keyCode, const PasteboardReads& reads) {
  auto& keys = services_.keys;
  auto down = keys.makeKeyEvent(KeyEventSourceState::hidSystem, keyCode, true);
  auto up = keys.makeKeyEvent(KeyEventSourceState::hidSystem, keyCode, false);
  // The source starts from the hardware's modifiers; a Shift the user still
  // holds would turn Command-C into Command-Shift-C.
  for (auto* event : {&down, &up})
    if (*event) {
      (*event)->flags = modifier_flags::command;
      (*event)->reads = reads;
    }
  if (down) keys.post(*down, KeyPostLocation::annotatedSession);
  if (up) keys.post(*up, KeyPostLocation::annotatedSession);
}

void Keystrokes::insertText(std::string_view text) {
  auto& pasteboard = services_.pasteboard;
  // The session may start later, after an earlier paste was read. Its
  // snapshot, keystroke and check at the end are one action's reads.
  PasteboardReads reads;
  pasteSessions_.run(
      [&pasteboard, text = std::string(text)] {
        pasteboard.clearContents();
        pasteboard.setString(text);
      },
      [this, reads] { paste(reads); }, reads);
}

void Keystrokes::pasteAsPlainText() {
  auto& pasteboard = services_.pasteboard;
  PasteboardReads reads;
  auto text = pasteboard.string(reads);
  if (!text) return;
  pasteboard.clearContents();
  pasteboard.setString(*text);
  paste(reads);
}

void Keystrokes::postKeyCombo(std::uint16_t keyCode, std::uint64_t modifiers) {
  auto& keys = services_.keys;
  auto down = keys.makeKeyEvent(KeyEventSourceState::combinedSession, keyCode, true);
  if (!down) return;
  auto up = keys.makeKeyEvent(KeyEventSourceState::combinedSession, keyCode, false);
  if (!up) return;
  down->flags = modifiers;
  up->flags = modifiers;
  keys.post(*down, KeyPostLocation::hid);
  keys.post(*up, KeyPostLocation::hid);
}

void Keystrokes::openAccessibilitySettings() { services_.workspace.openURL(accessibilitySettingsAddress); }

}  // namespace wf
