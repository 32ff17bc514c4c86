#pragma once
// The entries a widget shows, from the bytes of the notebook file: the
// `count` newest, then the highlighted among them moved to the front. The
// file decodes whole or not at all, so one malformed entry anywhere, or no
// data, gives no entries.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "widget/widget_notebook_entry.h"

namespace wf {

std::vector<WidgetNotebookEntry> loadNotebookEntries(std::optional<std::string_view> data, std::size_t count);

}  // namespace wf
