#include "app/keys/stored_shortcut_list.h"

#include <optional>
#include <type_traits>

#include "platform/base/json.h"

namespace wf {
namespace {

using A = ShortcutAction;

// The inner object of a case: its payload members, in declaration order.
OrderedJson payloadObject(const ShortcutAction& action) {
  OrderedJson inner = OrderedJson::object();
  std::visit(
      [&](const auto& payload) {
        using P = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<P, A::InsertDate> || std::is_same_v<P, A::InsertTime> ||
                      std::is_same_v<P, A::InsertDateTime>) {
          inner["format"] = payload.format;
        } else if constexpr (std::is_same_v<P, A::PasteMarkdownAsRichText>) {
          inner["target"] = payload.target;
        } else if constexpr (std::is_same_v<P, A::InsertCustomText>) {
          inner["text"] = payload.text;
        } else if constexpr (std::is_same_v<P, A::OpenPicker>) {
          inner["groupID"] = payload.groupID.string();
        } else if constexpr (std::is_same_v<P, A::SimulateKeyCombo>) {
          inner["keyCode"] = payload.keyCode;
          inner["modifiers"] = payload.modifiers;
        } else if constexpr (std::is_same_v<P, A::RunAppleShortcut>) {
          inner["name"] = payload.name;
          inner["captureSelection"] = payload.captureSelection;
        }
      },
      action.payload());
  return inner;
}

// Reads the payload of `kind` from its inner object; members it does not
// know are ignored, and so is the whole content for cases without payload.
Decoded<ShortcutAction> decodePayload(A::Kind kind, const Json& inner) {
  auto text = [&](std::string_view key) { return requiredMember(inner, key, decodeString); };
  auto wrap = [](auto decoded, auto make) -> Decoded<ShortcutAction> {
    if (!decoded) return propagate(decoded);
    return make(std::move(*decoded));
  };
  switch (kind) {
    case A::Kind::insertDate: return wrap(text("format"), A::insertDate);
    case A::Kind::insertTime: return wrap(text("format"), A::insertTime);
    case A::Kind::insertDateTime: return wrap(text("format"), A::insertDateTime);
    case A::Kind::pasteMarkdownAsRichText: return wrap(text("target"), A::pasteMarkdownAsRichText);
    case A::Kind::insertCustomText: return wrap(text("text"), A::insertCustomText);
    case A::Kind::openPicker: return wrap(requiredMember(inner, "groupID", decodeUuid), A::openPicker);
    case A::Kind::simulateKeyCombo: {
      auto keyCode = requiredMember(inner, "keyCode", decodeInteger<std::uint16_t>);
      if (!keyCode) return propagate(keyCode);
      auto modifiers = requiredMember(inner, "modifiers", decodeInteger<std::uint64_t>);
      if (!modifiers) return propagate(modifiers);
      return A::simulateKeyCombo(*keyCode, *modifiers);
    }
    case A::Kind::runAppleShortcut: {
      auto name = text("name");
      if (!name) return propagate(name);
      auto capture = requiredMember(inner, "captureSelection", decodeBool);
      if (!capture) return propagate(capture);
      return A::runAppleShortcut(std::move(*name), *capture);
    }
    case A::Kind::insertISOWeek: return A::insertISOWeek();
    case A::Kind::insertISO8601: return A::insertISO8601();
    case A::Kind::pastePlainText: return A::pastePlainText();
    case A::Kind::secondaryClipboardCopy: return A::secondaryClipboardCopy();
    case A::Kind::secondaryClipboardPaste: return A::secondaryClipboardPaste();
    case A::Kind::saveToNotebook: return A::saveToNotebook();
    case A::Kind::saveToNotebookHighlighted: return A::saveToNotebookHighlighted();
    case A::Kind::openNotebook: return A::openNotebook();
    case A::Kind::saveWithComment: return A::saveWithComment();
    case A::Kind::dictate: return A::dictate();
  }
  return std::unexpected(DecodeError::dataCorrupted("Unknown action case."));
}

}  // namespace

OrderedJson StoredShortcutList::encodeAction(const ShortcutAction& action) {
  OrderedJson object = OrderedJson::object();
  object[std::string(ShortcutAction::caseName(action.kind()))] = payloadObject(action);
  return object;
}

OrderedJson StoredShortcutList::encodeShortcut(const Shortcut& shortcut) {
  OrderedJson object = OrderedJson::object();
  object["id"] = shortcut.id().string();
  object["keyCode"] = shortcut.keyCode;
  object["label"] = shortcut.label;
  object["action"] = encodeAction(shortcut.action);
  object["isEnabled"] = shortcut.isEnabled;
  return object;
}

std::expected<std::string, EncodeError> StoredShortcutList::encode(const std::vector<Shortcut>& shortcuts) {
  OrderedJson array = OrderedJson::array();
  for (const Shortcut& shortcut : shortcuts) array.push_back(encodeShortcut(shortcut));
  return dumpInOrder(array);
}

Decoded<ShortcutAction> StoredShortcutList::decodeAction(const Json& value) {
  auto single = decodeSingleCase(value, [](std::string_view name) { return ShortcutAction::kindFromCaseName(name); });
  if (!single) return propagate(single);
  const A::Kind kind = single->kind;
  const Json* inner = single->payload;

  const std::string_view key = ShortcutAction::caseName(kind);
  auto innerObject = decodeObject(*inner);
  if (!innerObject) return propagateUnder(innerObject, key);
  auto action = decodePayload(kind, *inner);
  if (!action) return propagateUnder(action, key);
  return action;
}

Decoded<Shortcut> StoredShortcutList::decodeShortcut(const Json& value) {
  auto id = requiredMember(value, "id", decodeUuid);
  if (!id) return propagate(id);
  auto keyCode = requiredMember(value, "keyCode", decodeInteger<std::uint16_t>);
  if (!keyCode) return propagate(keyCode);
  auto label = requiredMember(value, "label", decodeString);
  if (!label) return propagate(label);
  auto action = requiredMember(value, "action", decodeAction);
  if (!action) return propagate(action);
  auto isEnabled = requiredMember(value, "isEnabled", decodeBool);
  if (!isEnabled) return propagate(isEnabled);
  return Shortcut(*id, *keyCode, std::move(*label), std::move(*action), *isEnabled);
}

Decoded<std::vector<Shortcut>> StoredShortcutList::decode(std::string_view bytes) {
  auto document = parseJson(bytes);
  if (!document) return propagate(document);
  return decodeArrayOf(*document, decodeShortcut);
}

}  // namespace wf
