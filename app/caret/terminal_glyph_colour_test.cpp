#include "app/caret/terminal_glyph_colour.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(TerminalGlyphColour, StaysLegibleOnTheTerminalShell) {
  EXPECT_EQ(terminalGlyphColour(std::nullopt), TerminalGlyphColour::secondary);
  // Contrast 3.97 against white.
  EXPECT_EQ(terminalGlyphColour(0x7C6CF2), TerminalGlyphColour::white);
  // Contrast 2.35.
  EXPECT_EQ(terminalGlyphColour(0xFF8A3D), TerminalGlyphColour::nearBlack);
  EXPECT_EQ(terminalGlyphColour(0x000000), TerminalGlyphColour::white);
  EXPECT_EQ(terminalGlyphColour(0xFFFFFF), TerminalGlyphColour::nearBlack);
}

TEST(PresetSwatchIsSelected, NoPresetWhileFollowingTheTerminal) {
  EXPECT_TRUE(presetSwatchIsSelected(CaretColour::sage, CaretColour::sage, false));
  EXPECT_FALSE(presetSwatchIsSelected(CaretColour::sage, CaretColour::sage, true));
  EXPECT_FALSE(presetSwatchIsSelected(CaretColour::teal, CaretColour::sage, false));
}

}  // namespace
}  // namespace wf
