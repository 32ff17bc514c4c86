/*
 * Maps a copy or paste and a window class to a keystroke and a primary selection choice, asking
 * WindowClasses which kind of terminal the class is; it keeps no state and types nothing itself.
 */
#include "platform/linux/x11_rules/clipboard_keystrokes.h"

#include "platform/event_tap.h"
#include "platform/linux/x11_rules/window_classes.h"

namespace wf {
namespace {

constexpr std::uint16_t keyC = 8;
constexpr std::uint16_t keyV = 9;
constexpr std::uint16_t keyInsert = 114;  // macOS's Help key sits where Insert is

}  // namespace

ClipboardKeystrokes::Choice ClipboardKeystrokes::forWindowClass(Operation operation, std::string_view windowClass) {
  const std::uint16_t key = operation == Operation::copy ? keyC : keyV;
  switch (WindowClasses::terminal(windowClass)) {
    case WindowClasses::Terminal::selectionTerminal:
      if (operation == Operation::copy) return {true, std::nullopt};
      return {true, Keystroke{keyInsert, ModifierFlag::shift}};
    case WindowClasses::Terminal::terminal:
      return {false, Keystroke{key, ModifierFlag::command | ModifierFlag::shift}};
    case WindowClasses::Terminal::none:
      // A class that is no known terminal, the empty one included, leaves the switch here for the
      // plain Command keystroke.
      break;
  }
  return {false, Keystroke{key, ModifierFlag::command}};
}

}  // namespace wf
