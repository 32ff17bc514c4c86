#pragma once
// iTerm2 ".itermcolors" files: a property-list dictionary with one entry per
// colour ("Ansi 0 Color" ... "Ansi 15 Color", "Background Color",
// "Foreground Color"), each a dictionary of red, green and blue components
// and an optional colour space.
#include <optional>
#include <string>

#include "app/caret/rgb_colour.h"
#include "app/caret/terminal_scheme.h"
#include "platform/base/property_list.h"

namespace wf {

struct ITermColorsFile {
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
