#pragma once
// One key, pressed while the Vetch key is held, bound to one action. The
// ordered list of shortcuts is the user's whole keyboard configuration.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/keys/shortcut_action.h"
#include "platform/base/uuid.h"

namespace wf {

class Shortcut {
 public:
  // The key code of a shortcut that has no key assigned.
  static constexpr std::uint16_t noKey = 0xFFFF;

  Shortcut(Uuid id, std::uint16_t keyCode, std::string label, ShortcutAction action, bool isEnabled)
      : keyCode(keyCode), label(std::move(label)), action(std::move(action)), isEnabled(isEnabled), id_(id) {}

  // Identity of the row: set once when the shortcut is made, never changed.
  const Uuid& id() const { return id_; }

  std::uint16_t keyCode;
  std::string label;
  ShortcutAction action;
  bool isEnabled;

  // All five fields equal; the label and the action's texts compare by
  // canonical equivalence.
  friend bool operator==(const Shortcut& lhs, const Shortcut& rhs);

  // --- The built-in list and its merging -------------------------------

  // The built-in list (28 rows, 27 without dictation), every row enabled with
  // a new random id. `dateFormat`/`timeFormat` become the patterns of the
  // date and time rows; `includeDictation` keeps "Dictate (hold)" and is
  // false wherever push-to-talk dictation is not supported.
  static std::vector<Shortcut> defaultShortcuts(std::string_view dateFormat, std::string_view timeFormat,
                                                bool includeDictation);

  // `stored` followed by the built-in rows whose actions it lacks; a row
  // whose key is already taken is added disabled and unassigned. Nothing of
  // `stored` is changed, reordered or removed.
  static std::vector<Shortcut> mergingNewDefaults(const std::vector<Shortcut>& defaults,
                                                  const std::vector<Shortcut>& stored);

  // `shortcuts` unchanged when one opens `groupID` or is labelled "Snippet
  // Picker"; otherwise with a "Snippet Picker" shortcut appended on `keyCode`,
  // disabled when another shortcut already has that key.
  static std::vector<Shortcut> ensuringSnippetPicker(const std::vector<Shortcut>& shortcuts, const Uuid& groupID,
                                                     std::uint16_t keyCode);

  // --- Key names ---------------------------------------------------------

  struct KeyName {
    std::uint16_t keyCode;
    std::string_view name;
  };
  // The 43 named keys; the names are fixed and do not follow the keyboard
  // layout.
  static std::span<const KeyName> keyNames();
  // Whether the key may be bound to the Vetch key: exactly the named keys.
  static bool isAssignableKeyCode(std::uint16_t keyCode);
  // The assignable key codes in ascending order.
  static std::span<const std::uint16_t> assignableKeyCodes();
  // "—" for no key, the table's name, else "Key " and the decimal code.
  static std::string keyName(std::uint16_t keyCode);
  // The names of the keys whose flags are set, in the order and spelling of
  // platform/modifier_keys.h, each followed by "+", then the key's name:
  // "Ctrl+Shift+4", "Super+A". Other bits are ignored.
  static std::string comboString(std::uint16_t keyCode, std::uint64_t modifiers);

 private:
  Uuid id_;
};

}  // namespace wf
