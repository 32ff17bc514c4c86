#pragma once
// The short text at the right end of a shortcut's menu row: what the
// shortcut would type now, where it goes, or what it acts on.
#include <optional>
#include <string>
#include <vector>

#include "app/keys/shortcut.h"
#include "app/picker/picker_group.h"
#include "platform/base/date.h"
#include "platform/base/time_zone.h"

namespace wf {

struct ShortcutDetailContext {
  // For the name of the picker a shortcut opens.
  const std::vector<PickerGroup>& pickerGroups;
  // The second clipboard: "ready" while it holds a text, even an empty one.
  const std::optional<std::string>& secondaryClipboard;
  Date now;
  TimeZone timeZone;
};

// On one line: each line break is a space.
std::string shortcutDetail(const Shortcut& shortcut, const ShortcutDetailContext& context);

}  // namespace wf
