#include "platform/linux/x11_key_synthesizer.h"

#include <utility>

#include "platform/linux/x11_rules/x11_key_codes.h"

namespace wf {
namespace {

constexpr std::uint16_t keyC = 8;
constexpr std::uint16_t keyV = 9;

}  // namespace

std::optional<SyntheticKeyEvent> X11KeySynthesizer::makeKeyEvent(KeyEventSourceState source, std::uint16_t keyCode,
                                                                 bool keyDown) {
  X11Keyboard* keyboard = services_.keyboard;
  if (!keyboard || !keyboard->support().xtest || !keyboard->keycodeForMacKeyCode(keyCode)) return std::nullopt;
  SyntheticKeyEvent event;
  event.source = source;
  event.keyCode = keyCode;
  event.keyDown = keyDown;
  // Both sources start from the modifiers the person holds.
  event.flags = keyboard->heldFlags();
  return event;
}

ClipboardKeystrokes::Choice X11KeySynthesizer::choiceFor(ClipboardKeystrokes::Operation operation, bool keyDown) {
  if (!keyDown && pending_) return *std::exchange(pending_, std::nullopt);
  std::string windowClass;
  if (services_.windows)
    if (auto client = services_.windows->frontmostClient()) windowClass = client->windowClass;
  auto choice = ClipboardKeystrokes::forWindowClass(operation, windowClass);
  if (keyDown) pending_ = choice;
  return choice;
}

void X11KeySynthesizer::post(const SyntheticKeyEvent& event, KeyPostLocation location) {
  if (!services_.keyboard) return;
  const bool clipboardKey = location == KeyPostLocation::annotatedSession &&
                            event.flags == ModifierFlag::command && (event.keyCode == keyC || event.keyCode == keyV);
  if (!clipboardKey) {
    typeKey(event.keyCode, event.keyDown, event.flags);
    return;
  }
  using Operation = ClipboardKeystrokes::Operation;
  const Operation operation = event.keyCode == keyC ? Operation::copy : Operation::paste;
  const auto choice = choiceFor(operation, event.keyDown);
  if (choice.throughPrimarySelection && operation == Operation::paste) {
    // The whole keystroke goes with the key-down: the session may wait for
    // the previous paste to be read.
    if (event.keyDown) pasteThroughPrimarySelection(choice, event.reads);
    return;
  }
  if (choice.throughPrimarySelection && event.keyDown) {
    // What is selected in the terminal is the copy; nothing selected
    // copies nothing.
    auto text = services_.primarySelection.string(event.reads);
    if (text && !text->empty()) {
      services_.pasteboard.clearContents();
      services_.pasteboard.setString(*text);
    }
  }
  if (choice.keystroke) typeKey(choice.keystroke->keyCode, event.keyDown, choice.keystroke->flags);
}

void X11KeySynthesizer::pasteThroughPrimarySelection(const ClipboardKeystrokes::Choice& choice,
                                                     const PasteboardReads& reads) {
  auto type = [this, keystroke = choice.keystroke] {
    if (!keystroke) return;
    typeKey(keystroke->keyCode, true, keystroke->flags);
    typeKey(keystroke->keyCode, false, keystroke->flags);
  };
  auto text = services_.pasteboard.string(reads);
  if (!text) {
    // Nothing to put in the selection: the terminal pastes what it holds.
    type();
    return;
  }
  Pasteboard& primary = services_.primarySelection;
  primarySessions_.run(
      [&primary, text = std::move(*text)] {
        primary.clearContents();
        primary.setString(text);
      },
      type, reads);
}

void X11KeySynthesizer::typeKey(std::uint16_t keyCode, bool keyDown, std::uint64_t flags) {
  X11Keyboard& keyboard = *services_.keyboard;
  auto keycode = keyboard.keycodeForMacKeyCode(keyCode);
  if (!keycode) return;
  std::vector<X11TapMachine::Key> keys;
  if (!keyDown) {
    keys.push_back({*keycode, false});
    keyboard.type(keys);
    return;
  }
  // A modifier held on another keyboard is lifted by pressing and
  // releasing it on the XTest keyboard (the server then takes it as
  // released), and put back by pressing it there again.
  // One read of the server's keys serves the modifiers and the key itself.
  const X11Keyboard::KeysDown down = keyboard.keysDown();
  const std::vector<unsigned> held = keyboard.heldModifierKeycodes(down);
  for (unsigned key : held) {
    keys.push_back({key, true});
    keys.push_back({key, false});
  }
  std::vector<unsigned> wanted;
  for (std::uint32_t keysym : X11KeyCodes::modifierKeysymsForFlags(flags))
    if (auto modifier = keyboard.keycodeForKeysym(keysym)) wanted.push_back(*modifier);
  for (unsigned key : wanted) {
    // Released first: a press of a modifier our XTest keyboard still
    // holds from earlier would be dropped.
    keys.push_back({key, false});
    keys.push_back({key, true});
  }
  // The key itself may still be down: the shortcut's own key (V for the
  // second clipboard's paste) while the person's finger is on it. The
  // server drops a press of a key that is down, so it is released first.
  if (down.contains(*keycode)) keys.push_back({*keycode, false});
  keys.push_back({*keycode, true});
  for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) keys.push_back({*it, false});
  for (unsigned key : held) keys.push_back({key, true});
  keyboard.type(keys);
}

}  // namespace wf
