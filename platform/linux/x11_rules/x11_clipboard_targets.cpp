/*
 * Tells data requests from protocol requests, and the pasting client's requests from other
 * clients', using only the values passed in.
 */
#include "platform/linux/x11_rules/x11_clipboard_targets.h"

#include <algorithm>
#include <array>

namespace wf {

bool X11ClipboardTargets::isMetaTarget(std::string_view target) {
  static constexpr std::array<std::string_view, 7> meta = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS",
                                                           "DELETE", "INSERT_SELECTION", "INSERT_PROPERTY"};
  return std::find(meta.begin(), meta.end(), target) != meta.end();
}

bool X11ClipboardTargets::isPasteRead(std::string_view target, std::uint32_t requestor,
                                      std::optional<std::uint32_t> focusWindow, std::uint32_t resourceMask) {
  if (isMetaTarget(target)) return false;
  if (!focusWindow || *focusWindow <= 1) return true;  // None or PointerRoot: nobody in particular
  // Clearing the mask bits leaves the client's part: with mask 0x001FFFFF, 0x00A00123 and
  // 0x00A00007 both become 0x00A00000, while 0x01200004 becomes 0x01200000.
  return (requestor & ~resourceMask) == (*focusWindow & ~resourceMask);
}

}  // namespace wf
