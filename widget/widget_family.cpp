/*
 * Gives each widget family its entry count, its window size and its name, and derives from the
 * widest window how much text is worth keeping. Names are looked up both ways in one table, so
 * they cannot drift apart.
 */
#include "widget/widget_family.h"

#include <algorithm>
#include <array>
#include <utility>

namespace wf {

namespace {

// The side of the small family; the others are made of it.
constexpr int smallSide = 180;

constexpr std::array<std::pair<WidgetFamily, std::string_view>, 3> names{{
    {WidgetFamily::systemSmall, "small"},
    {WidgetFamily::systemMedium, "medium"},
    {WidgetFamily::systemLarge, "large"},
}};

}  // namespace

std::size_t entryCount(WidgetFamily family) {
  switch (family) {
    case WidgetFamily::systemSmall: return 1;
    case WidgetFamily::systemMedium: return 3;
    case WidgetFamily::systemLarge: return 6;
  }
  // Reached only by a value outside the enumeration, which is treated as medium, here and in the
  // functions below.
  return 3;
}

WidgetSize widgetSize(WidgetFamily family) {
  switch (family) {
    case WidgetFamily::systemSmall: return {smallSide, smallSide};
    case WidgetFamily::systemMedium: return {2 * smallSide, smallSide};
    case WidgetFamily::systemLarge: return {2 * smallSide, 2 * smallSide};
  }
  return {2 * smallSide, smallSide};
}

std::size_t charactersShownIn(int lines) {
  const std::size_t widest = static_cast<std::size_t>(widgetSize(WidgetFamily::systemLarge).width);
  // Four lines give (4 + 1) x 360 = 1800 characters; zero or a negative count is taken as one line
  // and gives 720.
  return static_cast<std::size_t>(std::max(lines, 1) + 1) * widest;
}

std::string_view familyName(WidgetFamily family) {
  for (const auto& [value, name] : names)
    if (value == family) return name;
  return "medium";
}

std::optional<WidgetFamily> familyNamed(std::string_view name) {
  for (const auto& [value, known] : names)
    if (known == name) return value;
  return std::nullopt;
}

}  // namespace wf
