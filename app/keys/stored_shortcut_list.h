#pragma once
// The stored form of the shortcut list: the UTF-8 bytes of one compact JSON
// array, one object per shortcut in list order, kept as a data value under
// the settings key "shortcuts".
//
//   {"id":"<UUID, upper case>","keyCode":2,"label":"Insert Date",
//    "action":{"insertDate":{"format":"yyyy-MM-dd"}},"isEnabled":true}
//
// An action is an object with exactly one member named by its case; the
// member's value is an object holding the payload (empty for cases without
// one). Decoding is all or nothing: one bad element fails the whole array.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/shortcut.h"
#include "platform/base/json_fwd.h"

namespace wf {

struct StoredShortcutList {
  static constexpr std::string_view defaultsKey = "shortcuts";

  static std::expected<std::string, EncodeError> encode(const std::vector<Shortcut>& shortcuts);
  static Decoded<std::vector<Shortcut>> decode(std::string_view bytes);

  // Single shortcuts and actions, for formats that embed them.
  static OrderedJson encodeShortcut(const Shortcut& shortcut);
  static OrderedJson encodeAction(const ShortcutAction& action);
  static Decoded<Shortcut> decodeShortcut(const Json& object);
  static Decoded<ShortcutAction> decodeAction(const Json& object);
};

}  // namespace wf
