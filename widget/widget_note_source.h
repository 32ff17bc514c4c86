#pragma once
// The widget's own read-only copy of where a note came from.
#include <optional>
#include <string>

namespace wf {

struct WidgetNoteSource {
  std::string appName;
  std::optional<std::string> bundleIdentifier;
  std::optional<std::string> url;

  friend bool operator==(const WidgetNoteSource&, const WidgetNoteSource&) = default;
};

}  // namespace wf
