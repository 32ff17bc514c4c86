#pragma once
// The stored form of the picker groups: one compact JSON array of group
// objects, kept under the settings key "pickerGroups".
//
//   {"id":"<UUID, upper case>","name":"Snippets","triggerKeyCode":1,
//    "items":[{"id":"...","label":"Email","subtitle":"you@example.com",
//              "action":{"insertText":{"_0":"you@example.com"}},
//              "quickSelectIndex":1}],
//    "groupType":"snippets","isBuiltIn":true}
//
// Actions: {"insertText":{"_0":text}}, {"insertPrompt":{"_0":body}},
// {"runShortcut":{"name":name}}, {"openURL":{"_0":address}},
// {"freeInput":{}}. An absent subtitle or quick-select index is left out
// and null reads as absent. Decoding is all or nothing: one bad group or row
// makes the whole list unreadable.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/picker/picker_group.h"
#include "platform/base/json_fwd.h"

namespace wf {

struct StoredPickerGroups {
  static constexpr std::string_view defaultsKey = "pickerGroups";

  static std::expected<std::string, EncodeError> encode(const std::vector<PickerGroup>& groups);
  static Decoded<std::vector<PickerGroup>> decode(std::string_view bytes);

  static OrderedJson encodeGroup(const PickerGroup& group);
  static OrderedJson encodeItem(const PickerItem& item);
  static OrderedJson encodeAction(const PickerAction& action);
  static Decoded<PickerGroup> decodeGroup(const Json& object);
  static Decoded<PickerItem> decodeItem(const Json& object);
  static Decoded<PickerAction> decodeAction(const Json& object);
};

}  // namespace wf
