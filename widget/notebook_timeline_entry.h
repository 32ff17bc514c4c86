#pragma once
// One state of the widget: what it shows and in which colours, as read at
// `date`, the moment against which its dates and times are written.
#include <optional>
#include <vector>

#include "app/caret/caret_colour.h"
#include "app/caret/rgb_colour.h"
#include "app/caret/theme.h"
#include "platform/base/date.h"
#include "widget/widget_color_scheme.h"
#include "widget/widget_notebook_entry.h"

namespace wf {

struct NotebookTimelineEntry {
  Date date;
  // In display order; at most six.
  std::vector<WidgetNotebookEntry> entries;
  CaretColour caretColour = CaretColour::iris;
  // Tones from the user's terminal scheme that passed the readability test.
  std::optional<CaretColour::Tones> terminalTones;

  // The terminal tones when there are some, else the caret colour's preset.
  CaretColour::Tones tones() const;
  // The role's opaque 0xRRGGBB colour in `scheme`.
  RgbColour colour(Theme::Role role, WidgetColorScheme scheme) const;
};

}  // namespace wf
