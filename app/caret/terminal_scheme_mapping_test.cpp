#include "app/caret/terminal_scheme_mapping.h"

#include <gtest/gtest.h>

#include "app/caret/colour_contrast.h"

namespace wf {
namespace {

using Palette = std::map<int, RgbColour>;
using Tones = CaretColour::Tones;

// Expected tones computed separately with the same arithmetic (IEEE
// doubles, halves rounded away from zero).
TEST(TerminalSchemeMapping, MapsPalettesToTones) {
  struct Case {
    const char* name;
    Palette palette;
    Tones tones;
    bool adjustedLight, adjustedDark;
  };
  const Case cases[] = {
      {"Dracula",
       {{0, 0x21222C}, {1, 0xFF5555}, {2, 0x50FA7B}, {3, 0xF1FA8C}, {4, 0xBD93F9}, {5, 0xFF79C6}, {6, 0x8BE9FD},
        {7, 0xF8F8F2}},
       {0xFF79C6, 0xFFECF7, 0xD5007A, 0x533241, 0xFF79C6, 0xD5007A, 0x048926, 0x50FA7B, 0xEE0000, 0xFF5555},
       true, false},
      {"white accent: darkened grey by grey, switch track from the text",
       {{5, 0xFFFFFF}},
       {0xFFFFFF, 0xFFFFFF, 0x757575, 0x53504D, 0xFFFFFF, 0x757575, 0x1A7F4B, 0x3DDC84, 0xC4302B, 0xFF5C5C},
       true, false},
      {"index 4 only",
       {{4, 0x1E50A0}},
       {0x1E50A0, 0xDFE6F2, 0x1E50A0, 0x212938, 0x5D90E1, 0x1E50A0, 0x1A7F4B, 0x3DDC84, 0xC4302B, 0xFF5C5C},
       false, true},
      {"fill of red 30",
       {{5, 0x1E0000}},
       {0x1E0000, 0xDFDBDB, 0x1E0000, 0x211715, 0xFF3232, 0x1E0000, 0x1A7F4B, 0x3DDC84, 0xC4302B, 0xFF5C5C},
       false, true},
      {"fill of red 80",
       {{5, 0x500000}},
       {0x500000, 0xE6DBDB, 0x500000, 0x2C1715, 0xFF3131, 0x500000, 0x1A7F4B, 0x3DDC84, 0xC4302B, 0xFF5C5C},
       false, true},
      {"black accent",
       {{5, 0x000000}},
       {0x000000, 0xDBDBDB, 0x000000, 0x1B1715, 0x878787, 0x000000, 0x1A7F4B, 0x3DDC84, 0xC4302B, 0xFF5C5C},
       false, true},
      {"red alone needs darkening in light mode",
       {{1, 0xFF5555}, {2, 0x1A7F4B}, {5, 0x2B5FA8}},
       {0x2B5FA8, 0xE1E9F3, 0x2B5FA8, 0x242C3A, 0x6696D8, 0x2B5FA8, 0x1A7F4B, 0x209D5D, 0xEE0000, 0xFF5555},
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = TerminalSchemeMapping::map(c.palette);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->tones, c.tones);
    EXPECT_EQ(result->adjustedLight, c.adjustedLight);
    EXPECT_EQ(result->adjustedDark, c.adjustedDark);
  }
}

TEST(TerminalSchemeMapping, AccentChoiceAndDefaults) {
  EXPECT_EQ(TerminalSchemeMapping::map({}), std::nullopt);
  EXPECT_EQ(TerminalSchemeMapping::map({{1, 0xFF0000}, {2, 0x00FF00}}), std::nullopt);
  EXPECT_EQ(TerminalSchemeMapping::map({{4, 0x0000FF}, {5, 0x7C6CF2}})->tones.shell, 0x7C6CF2u);

  // An accent readable on white and its fill stays the light text; without
  // green and red the fixed tones are used and count as no adjustment.
  auto readable = TerminalSchemeMapping::map({{5, 0x1E50A0}});
  EXPECT_EQ(readable->tones.lightText, 0x1E50A0u);
  EXPECT_EQ(readable->tones.lightSuccess, 0x1A7F4Bu);
  EXPECT_EQ(readable->tones.darkSuccess, 0x3DDC84u);
  EXPECT_FALSE(readable->adjustedLight);
}

TEST(TerminalSchemeMapping, TheFillConstantsAreTheDoubleProducts) {
  // 0.14 x 30 + 0.86 x 255 in doubles is just below 223.5.
  EXPECT_EQ(redByte(TerminalSchemeMapping::map({{5, 0x1E0000}})->tones.lightFill), 223u);
  EXPECT_EQ(redByte(TerminalSchemeMapping::map({{5, 0x500000}})->tones.lightFill), 230u);
  EXPECT_EQ(TerminalSchemeMapping::map({{5, 0x000000}})->tones.darkFill, 0x1B1715u);
}

TEST(TerminalSchemeMapping, Notice) {
  TerminalSchemeMapping::Result result;
  EXPECT_EQ(result.notice("Nord"), std::nullopt);
  result.adjustedLight = true;
  EXPECT_EQ(result.notice("Nord"), "Nord was darkened in light mode so the menu stays readable.");
  result.adjustedDark = true;
  EXPECT_EQ(result.notice("Nord"),
            "Nord was darkened in light mode and lightened in dark mode so the menu stays readable.");
  result.adjustedLight = false;
  EXPECT_EQ(result.notice("Nord"), "Nord was lightened in dark mode so the menu stays readable.");
}

TEST(AdjustLightness, ReadableColoursStayAndOthersMoveUntilReadable) {
  EXPECT_EQ(adjustLightness(0x123456, {0xFFFFFF}, false), 0x123456u);
  EXPECT_EQ(adjustLightness(0x123456, {}, true), 0x123456u);

  RgbColour darkened = adjustLightness(0xFF79C6, {0xFFFFFF}, false);
  EXPECT_GE(contrastRatio(darkened, 0xFFFFFF), 4.5);
  EXPECT_NEAR(hslFromColour(darkened).hue, hslFromColour(0xFF79C6).hue, 0.01);

  // Nothing is readable against both a middle grey and white (or black):
  // the walk ends at white (or black) and returns it anyway.
  EXPECT_EQ(adjustLightness(0x777777, {0xFFFFFF, 0x777777}, true), 0xFFFFFFu);
  EXPECT_EQ(adjustLightness(0x777777, {0x000000, 0x777777}, false), 0x000000u);
}

TEST(Hsl, FromColour) {
  struct Case {
    RgbColour colour;
    double hue, saturation, lightness;
  };
  const Case cases[] = {
      {0x000000, 0, 0, 0},           {0xFFFFFF, 0, 0, 1},      {0x808080, 0, 0, 128 / 255.0},
      {0xFF0000, 0, 1, 0.5},         {0x00FF00, 1 / 3.0, 1, 0.5}, {0x0000FF, 2 / 3.0, 1, 0.5},
      {0xFF00FF, 5 / 6.0, 1, 0.5},   {0xFFFF00, 1 / 6.0, 1, 0.5},  // red and green tie: red's formula
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    Hsl hsl = hslFromColour(c.colour);
    EXPECT_NEAR(hsl.hue, c.hue, 1e-12);
    EXPECT_NEAR(hsl.saturation, c.saturation, 1e-12);
    EXPECT_NEAR(hsl.lightness, c.lightness, 1e-12);
  }
  EXPECT_TRUE(contrastIsReadable(0x000000, {0xFFFFFF, 0xEEEEEE}));
  EXPECT_FALSE(contrastIsReadable(0x000000, {0xFFFFFF, 0x111111}));
}

}  // namespace
}  // namespace wf
