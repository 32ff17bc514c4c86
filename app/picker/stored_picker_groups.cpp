/*
 * Converts picker groups to one JSON text and back. Writing nests three builders, group over item
 * over action, and the order of their assignments is the order in which keys enter each object.
 * Reading parses the text first and then descends through the same levels. Each level checks one
 * member at a time and returns at the first failure, and the error gains a piece of its path on
 * the way out. There is no shared state, so the two directions agree only through the key names
 * spelled out in both.
 */
#include "app/picker/stored_picker_groups.h"

#include <optional>
#include <type_traits>

#include "platform/base/json.h"

namespace wf {
namespace {

using A = PickerAction;

// Two different failures leave here: a value that is not a string keeps the error of decodeString,
// while a string that names no group type becomes dataCorrupted with the offending text in the
// message.
Decoded<PickerGroupType> decodeGroupType(const Json& value) {
  auto raw = decodeString(value);
  if (!raw) return propagate(raw);
  if (auto type = pickerGroupTypeFromRawValue(*raw)) return *type;
  return std::unexpected(
      DecodeError::dataCorrupted("Cannot initialize PickerGroupType from invalid String value " + *raw));
}

}  // namespace

OrderedJson StoredPickerGroups::encodeAction(const PickerAction& action) {
  OrderedJson inner = OrderedJson::object();
  // Free input matches no branch, so its inner object stays empty. A new payload type without a
  // branch would compile and be written as an empty object too, losing its content.
  std::visit(
      [&](const auto& payload) {
        using P = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<P, A::InsertText>) {
          inner["_0"] = payload.text;
        } else if constexpr (std::is_same_v<P, A::InsertPrompt>) {
          inner["_0"] = payload.body;
        } else if constexpr (std::is_same_v<P, A::RunShortcut>) {
          inner["name"] = payload.name;
        } else if constexpr (std::is_same_v<P, A::OpenURL>) {
          inner["_0"] = payload.address;
        }
      },
      action.payload());
  OrderedJson object = OrderedJson::object();
  object[std::string(PickerAction::caseName(action.kind()))] = std::move(inner);
  return object;
}

OrderedJson StoredPickerGroups::encodeItem(const PickerItem& item) {
  OrderedJson object = OrderedJson::object();
  object["id"] = item.id.string();
  object["label"] = item.label;
  // Tests presence, not content: an empty subtitle is still written as "", which keeps it distinct
  // from an absent one.
  if (item.subtitle) object["subtitle"] = *item.subtitle;
  object["action"] = encodeAction(item.action);
  if (item.quickSelectIndex) object["quickSelectIndex"] = *item.quickSelectIndex;
  return object;
}

OrderedJson StoredPickerGroups::encodeGroup(const PickerGroup& group) {
  OrderedJson items = OrderedJson::array();
  for (const PickerItem& item : group.items) items.push_back(encodeItem(item));
  OrderedJson object = OrderedJson::object();
  object["id"] = group.id.string();
  object["name"] = group.name;
  object["triggerKeyCode"] = group.triggerKeyCode;
  object["items"] = std::move(items);
  object["groupType"] = std::string(rawValue(group.groupType));
  object["isBuiltIn"] = group.isBuiltIn;
  return object;
}

// Building the tree reports no errors; a failure can come only from dumpInOrder. An empty list
// gives an empty array.
std::expected<std::string, EncodeError> StoredPickerGroups::encode(const std::vector<PickerGroup>& groups) {
  OrderedJson array = OrderedJson::array();
  for (const PickerGroup& group : groups) array.push_back(encodeGroup(group));
  return dumpInOrder(array);
}

Decoded<PickerAction> StoredPickerGroups::decodeAction(const Json& value) {
  // Exactly one known case name must be present. Names that kindFromCaseName does not know are not
  // counted, so {"openURL":{...},"insert":{}} still reads as openURL.
  auto single = decodeSingleCase(value, [](std::string_view name) { return PickerAction::kindFromCaseName(name); });
  if (!single) return propagate(single);
  const A::Kind kind = single->kind;
  const Json* inner = single->payload;

  const std::string_view key = PickerAction::caseName(kind);
  // Checked before the kind is looked at, so even free input needs an object as its value.
  auto innerObject = decodeObject(*inner);
  if (!innerObject) return propagateUnder(innerObject, key);

  auto text = [&](std::string_view member) { return requiredMember(*inner, member, decodeString); };
  Decoded<std::string> payload;
  // Picks the member that holds the text. Free input returns at once, leaving whatever its object
  // contains unread.
  switch (kind) {
    case A::Kind::insertText:
    case A::Kind::insertPrompt:
    case A::Kind::openURL: payload = text("_0"); break;
    case A::Kind::runShortcut: payload = text("name"); break;
    case A::Kind::freeInput: return A::freeInput();
  }
  // requiredMember has already put the member in the path and this adds the case name, giving for
  // example insertText._0.
  if (!payload) return propagateUnder(payload, key);
  switch (kind) {
    case A::Kind::insertText: return A::insertText(std::move(*payload));
    case A::Kind::insertPrompt: return A::insertPrompt(std::move(*payload));
    case A::Kind::openURL: return A::openURL(std::move(*payload));
    case A::Kind::runShortcut: return A::runShortcut(std::move(*payload));
    case A::Kind::freeInput: break;
  }
  return A::freeInput();
}

// The order of the checks decides which error is reported when several members are bad. The item
// is built after the last check, so no half-filled one escapes.
Decoded<PickerItem> StoredPickerGroups::decodeItem(const Json& value) {
  auto id = requiredMember(value, "id", decodeUuid);
  if (!id) return propagate(id);
  auto label = requiredMember(value, "label", decodeString);
  if (!label) return propagate(label);
  // The result has two layers: the outer one fails on a wrong type, and the inner optional is
  // empty when there is no subtitle.
  auto subtitle = optionalMember(value, "subtitle", decodeString);
  if (!subtitle) return propagate(subtitle);
  auto action = requiredMember(value, "action", decodeAction);
  if (!action) return propagate(action);
  auto quickSelectIndex = optionalMember(value, "quickSelectIndex", decodeInteger<std::int64_t>);
  if (!quickSelectIndex) return propagate(quickSelectIndex);
  return PickerItem{
      .id = *id,
      .label = std::move(*label),
      .subtitle = std::move(*subtitle),
      .action = std::move(*action),
      .quickSelectIndex = *quickSelectIndex,
  };
}

Decoded<PickerGroup> StoredPickerGroups::decodeGroup(const Json& value) {
  auto id = requiredMember(value, "id", decodeUuid);
  if (!id) return propagate(id);
  auto name = requiredMember(value, "name", decodeString);
  if (!name) return propagate(name);
  // The 16-bit type sets the range: 65535 is accepted and 65536 is refused rather than wrapped to
  // 0.
  auto triggerKeyCode = requiredMember(value, "triggerKeyCode", decodeInteger<std::uint16_t>);
  if (!triggerKeyCode) return propagate(triggerKeyCode);
  // decodeArrayOf adds the row's index, so an error inside the first row reads items[0] followed
  // by the member.
  auto items = requiredMember(value, "items", [](const Json& array) { return decodeArrayOf(array, decodeItem); });
  if (!items) return propagate(items);
  auto groupType = requiredMember(value, "groupType", decodeGroupType);
  if (!groupType) return propagate(groupType);
  auto isBuiltIn = requiredMember(value, "isBuiltIn", decodeBool);
  if (!isBuiltIn) return propagate(isBuiltIn);
  return PickerGroup{
      .id = *id,
      .name = std::move(*name),
      .triggerKeyCode = *triggerKeyCode,
      .items = std::move(*items),
      .groupType = *groupType,
      .isBuiltIn = *isBuiltIn,
  };
}

// A text that is not JSON fails in parseJson; one that parses but is not an array fails in
// decodeArrayOf with an empty path.
Decoded<std::vector<PickerGroup>> StoredPickerGroups::decode(std::string_view bytes) {
  auto document = parseJson(bytes);
  if (!document) return propagate(document);
  return decodeArrayOf(*document, decodeGroup);
}

}  // namespace wf
