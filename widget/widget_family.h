#pragma once
// The three sizes the notebook widget comes in. Each shows a different
// number of entries; on Linux each is a window of a fixed size: small a
// square, medium twice as wide, large twice as tall as medium.
#include <cstddef>
#include <optional>
#include <string_view>

namespace wf {

enum class WidgetFamily { systemSmall, systemMedium, systemLarge };

// How many of the newest entries a timeline keeps for the family.
std::size_t entryCount(WidgetFamily family);

struct WidgetSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WidgetSize&, const WidgetSize&) = default;
};

// The window's size in pixels at scale 1: 180 x 180, 360 x 180, 360 x 360.
WidgetSize widgetSize(WidgetFamily family);

// More characters than `lines` lines of text (0: one) can show in any
// family: every character shown is at least a pixel wide or ends a line,
// no line is wider than the widest family, and one line more makes room for
// the elided end. A text cut to this many characters is drawn as the whole
// text would be, and is laid out in no time however long the note.
std::size_t charactersShownIn(int lines);

// "small", "medium", "large": the names of the command line, the launchers
// and the gallery's files.
std::string_view familyName(WidgetFamily family);
std::optional<WidgetFamily> familyNamed(std::string_view name);

}  // namespace wf
