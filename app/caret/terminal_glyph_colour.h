#pragma once
// The colour picker's rules that are not layout: which swatch carries the
// ring, and the colour of the terminal symbol on the "Match my terminal"
// swatch, chosen so it stays legible on a dark or a light terminal shell.
#include <optional>

#include "app/caret/caret_colour.h"
#include "app/caret/rgb_colour.h"

namespace wf {

// The system's secondary colour (no terminal scheme mapped), white (a
// shell with a contrast of at least 3.0 against white), else 0x1D1D1F.
enum class TerminalGlyphColour { secondary, white, nearBlack };
inline constexpr RgbColour terminalGlyphNearBlack = 0x1D1D1F;

TerminalGlyphColour terminalGlyphColour(std::optional<RgbColour> terminalShell);

// A preset's swatch is selected only while the colours do not follow the
// terminal; the terminal swatch exactly while they do.
inline bool presetSwatchIsSelected(CaretColour preset, CaretColour selection, bool matchesTerminal) {
  return !matchesTerminal && preset == selection;
}

}  // namespace wf
