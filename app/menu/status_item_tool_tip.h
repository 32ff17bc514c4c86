#pragma once
// The tray icon's tooltip: the product's name and, while Caret shows the
// minutes to the next meeting, the same text with the meeting's title
// ("Standup: 12m"), so the minutes can be read wherever the tray draws the
// picture too small.
#include <optional>
#include <string>

namespace wf {

std::string statusItemToolTip(const std::optional<std::string>& statusText,
                              const std::optional<std::string>& meetingTitle);

}  // namespace wf
