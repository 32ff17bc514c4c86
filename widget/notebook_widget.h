#pragma once
// The widget as the desktop lists it: its kind (the launchers are named
// after it), its name and description, and the families it comes in.
#include <array>
#include <string_view>

#include "widget/widget_family.h"

namespace wf {

struct NotebookWidget {
  static constexpr std::string_view kind = "com.wrenfold.app.notebook-widget";
  static constexpr std::string_view displayName = "Notebook";
  static constexpr std::string_view description = "See your recent Wrenfold notebook entries.";
  static constexpr std::array<WidgetFamily, 3> supportedFamilies{
      WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge};
};

}  // namespace wf
