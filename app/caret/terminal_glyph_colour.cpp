#include "app/caret/terminal_glyph_colour.h"

#include "app/caret/colour_contrast.h"

namespace wf {

TerminalGlyphColour terminalGlyphColour(std::optional<RgbColour> terminalShell) {
  if (!terminalShell) return TerminalGlyphColour::secondary;
  return contrastRatio(*terminalShell, 0xFFFFFF) >= 3.0 ? TerminalGlyphColour::white : TerminalGlyphColour::nearBlack;
}

}  // namespace wf
