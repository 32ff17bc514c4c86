#include "app/menu/status_item_tool_tip.h"

namespace wf {

std::string statusItemToolTip(const std::optional<std::string>& statusText,
                              const std::optional<std::string>& meetingTitle) {
  std::string tip = "Wrenfold";
  if (!statusText || statusText->empty()) return tip;
  const std::string title = meetingTitle && !meetingTitle->empty() ? *meetingTitle : "Next meeting";
  return tip + "\n" + title + ": " + *statusText;
}

}  // namespace wf
