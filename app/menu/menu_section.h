#pragma once
// One section of the user's menu layout: which section, whether it shows,
// whether it is collapsed to its header, and where it stands.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"

namespace wf {

struct MenuSection {
  // A section provider's id, such as "meetings".
  std::string id;
  // After loading always the default title of that id.
  std::string title;
  bool isVisible = true;
  bool isCollapsed = false;
  // The position in the layout, 0 first.
  std::int64_t order = 0;

  friend bool operator==(const MenuSection&, const MenuSection&) = default;

  // {"id", "title", "isVisible", "isCollapsed", "order"}, in that order.
  OrderedJson encoded() const;
  // All five members required with their exact types; others ignored.
  static Decoded<MenuSection> decode(const Json& value);
};

// The stored form: a JSON array of sections in layout order.
std::expected<std::string, EncodeError> encodeMenuSections(const std::vector<MenuSection>& sections);
Decoded<std::vector<MenuSection>> decodeMenuSections(std::string_view bytes);

}  // namespace wf
