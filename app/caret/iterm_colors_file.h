#pragma once
// iTerm2 ".itermcolors" files: a property-list dictionary with one entry per
// colour ("Ansi 0 Color" ... "Ansi 15 Color", "Background Color",
// "Foreground Color"), each a dictionary of red, green and blue components
// and an optional colour space.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/caret/rgb_colour.h"
#include "app/caret/terminal_scheme.h"
#include "platform/base/property_list.h"

namespace wf {

struct ITermColorsFile {
  // The top-level keys a colour file is read by: the entries of ANSI colours
  // 0 to 15 in order, then the background and the foreground. A file is
  // parsed for these alone (parsePropertyListEntries), so what else it
  // holds costs nothing to read.
  static constexpr std::array<std::string_view, 18> keys = {
      "Ansi 0 Color",  "Ansi 1 Color",  "Ansi 2 Color",  "Ansi 3 Color",  "Ansi 4 Color",     "Ansi 5 Color",
      "Ansi 6 Color",  "Ansi 7 Color",  "Ansi 8 Color",  "Ansi 9 Color",  "Ansi 10 Color",    "Ansi 11 Color",
      "Ansi 12 Color", "Ansi 13 Color", "Ansi 14 Color", "Ansi 15 Color", "Background Color", "Foreground Color",
  };

  // The scheme of a colour file's top-level dictionary, named `name`; none
  // when not one of the sixteen ANSI entries gives a colour. Entries that
  // are missing, malformed or unconvertible are simply absent.
  static std::optional<TerminalScheme> read(const PropertyValue::Dictionary& file, std::string name);

  // One colour entry: "Red Component", "Green Component" and "Blue
  // Component" must be numbers; "Color Space" "Calibrated" or "P3" selects
  // that space, anything else (or nothing) sRGB. The colour is converted to
  // sRGB and each channel clamped to a byte. None when a component is
  // missing, not a number, or not finite.
  static std::optional<RgbColour> colour(const PropertyValue::Dictionary& entry);
};

}  // namespace wf
