/*
 * Turns layout sections into JSON text and back. Decoding is all or nothing: the first failure is
 * passed up through propagate, so one bad element rejects the whole layout and the store never
 * sees half of one.
 */
#include "app/menu/menu_section.h"

#include "platform/base/json.h"

namespace wf {

OrderedJson MenuSection::encoded() const {
  // The ordered type keeps members as they are inserted, so these assignments fix their order in
  // the text.
  OrderedJson object = OrderedJson::object();
  object["id"] = id;
  object["title"] = title;
  object["isVisible"] = isVisible;
  object["isCollapsed"] = isCollapsed;
  object["order"] = order;
  return object;
}

Decoded<MenuSection> MenuSection::decode(const Json& value) {
  auto id = requiredMember(value, "id", decodeString);
  if (!id) return propagate(id);
  auto title = requiredMember(value, "title", decodeString);
  if (!title) return propagate(title);
  auto isVisible = requiredMember(value, "isVisible", decodeBool);
  if (!isVisible) return propagate(isVisible);
  auto isCollapsed = requiredMember(value, "isCollapsed", decodeBool);
  if (!isCollapsed) return propagate(isCollapsed);
  auto order = requiredMember(value, "order", decodeInteger<std::int64_t>);
  if (!order) return propagate(order);
  // Initialised by position: the values must follow the order in which the struct declares its
  // fields.
  return MenuSection{std::move(*id), std::move(*title), *isVisible, *isCollapsed, *order};
}

std::expected<std::string, EncodeError> encodeMenuSections(const std::vector<MenuSection>& sections) {
  OrderedJson array = OrderedJson::array();
  for (const MenuSection& section : sections) array.push_back(section.encoded());
  return dumpInOrder(array);
}

Decoded<std::vector<MenuSection>> decodeMenuSections(std::string_view bytes) {
  auto document = parseJson(bytes);
  if (!document) return propagate(document);
  return decodeArrayOf(*document, MenuSection::decode);
}

}  // namespace wf
