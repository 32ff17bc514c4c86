// Real scheme files from the iTerm2-Color-Schemes collection (MIT, see
// tests/fixtures/schemes/LICENSE) and hand-written base16/base24 files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/caret/caret_colour.h"
#include "app/caret/hex_colour.h"
#include "app/caret/terminal_scheme.h"
#include "app/caret/terminal_scheme_mapping.h"
#include "platform/base/json.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Palette = std::map<int, RgbColour>;

const std::string fixturesFolder = WF_SCHEME_FIXTURES;

TerminalScheme loadFixture(const std::string& relative) {
  std::string bytes = test::readFile(fixturesFolder + "/" + relative);
  EXPECT_FALSE(bytes.empty()) << relative;
  std::string fileName = relative.substr(relative.rfind('/') + 1);
  auto scheme = TerminalScheme::load(bytes, fileName);
  EXPECT_TRUE(scheme) << relative << ": " << (scheme ? "" : scheme.error().description());
  return scheme ? *scheme : TerminalScheme{};
}

// Within one step in every channel.
bool withinOneStep(RgbColour a, RgbColour b) {
  auto near = [](unsigned x, unsigned y) { return (x > y ? x - y : y - x) <= 1; };
  return near(redByte(a), redByte(b)) && near(greenByte(a), greenByte(b)) && near(blueByte(a), blueByte(b));
}

std::string hex(RgbColour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06llX", static_cast<unsigned long long>(c & 0xFFFFFF));
  return text;
}

TEST(SchemeFixtures, SrgbEntriesLoadToTheRoundedBytes) {
  // Expected bytes: each component x 255, rounded half away from zero.
  struct Case {
    const char* file;
    const char* name;
    std::vector<RgbColour> ansi;
    RgbColour background, foreground;
  };
  const Case cases[] = {
      {"itermcolors/Dracula.itermcolors", "Dracula",
       {0x21222C, 0xFF5555, 0x50FA7B, 0xF1FA8C, 0xBD93F9, 0xFF79C6, 0x8BE9FD, 0xF8F8F2, 0x6272A4, 0xFF6E6E, 0x69FF94,
        0xFFFFA5, 0xD6ACFF, 0xFF92DF, 0xA4FFFF, 0xFFFFFF},
       0x282A36, 0xF8F8F2},
      // No "Color Space" key: read as sRGB.
      {"itermcolors/3024 Day.itermcolors", "3024 Day",
       {0x090300, 0xDB2D20, 0x01A252, 0xFDED02, 0x01A0E4, 0xA16A94, 0xB5E4F4, 0xA5A2A2, 0x5C5855, 0xE8BBD0, 0x3A3432,
        0x4A4543, 0x807D7C, 0xD6D5D4, 0xCDAB53, 0xF7F7F7},
       0xF7F7F7, 0x4A4543},
      {"itermcolors/Solarized Dark Higher Contrast.itermcolors", "Solarized Dark Higher Contrast",
       {0x002831, 0xD11C24, 0x6CBE6C, 0xA57706, 0x2176C7, 0xC61C6F, 0x259286, 0xEAE3CB, 0x006488, 0xF5163B, 0x51EF84,
        0xB27E28, 0x178EC8, 0xE24D8E, 0x00B39E, 0xFCF4DC},
       0x001E27, 0x9CC2C3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TerminalScheme scheme = loadFixture(c.file);
    EXPECT_EQ(scheme.name, c.name);
    Palette expected;
    for (int i = 0; i < 16; ++i) expected[i] = c.ansi[i];
    EXPECT_EQ(scheme.palette, expected);
    EXPECT_EQ(scheme.background, c.background);
    EXPECT_EQ(scheme.foreground, c.foreground);
  }
}

TEST(SchemeFixtures, DisplayP3EntriesMatchTheIndependentTableWithinOneStep) {
  auto table = parseJson(test::readFile(fixturesFolder + "/p3-expected-srgb.json"));
  ASSERT_TRUE(table);
  int compared = 0;
  for (const auto& [fileName, entries] : (*table)["expected"].items()) {
    SCOPED_TRACE(fileName);
    TerminalScheme scheme = loadFixture("itermcolors/" + fileName);
    for (const auto& [key, value] : entries.items()) {
      std::optional<RgbColour> actual;
      if (key == "Background Color") {
        actual = scheme.background;
      } else if (key == "Foreground Color") {
        actual = scheme.foreground;
      } else if (int index; std::sscanf(key.c_str(), "Ansi %d Color", &index) == 1 &&
                            key == "Ansi " + std::to_string(index) + " Color") {
        actual = scheme.palette.at(index);
      } else {
        continue;  // entries the reader does not use
      }
      RgbColour expected = parseHexColour(value.get<std::string>()).value();
      ASSERT_TRUE(actual) << key;
      EXPECT_TRUE(withinOneStep(*actual, expected)) << key << ": " << hex(*actual) << " vs " << hex(expected);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 4 * 18);  // four files with P3 in every used entry
}

TEST(SchemeFixtures, CalibratedEntriesGoThroughGenericRgb) {
  // The rule chosen for calibrated RGB: Apple's Generic RGB as Apple
  // describes it (P22 phosphors with the Apple RGB chromaticities, D65
  // white, a pure 1.8 gamma) converted to sRGB. Expected bytes computed
  // separately with that rule; a Mac may differ by a step.
  TerminalScheme scheme = loadFixture("itermcolors/Builtin Dark.itermcolors");
  const RgbColour expected[] = {0x000000, 0xCD1F03, 0x00C423, 0xC6C624, 0x1118C4, 0xCE2AC5, 0x00C5C7, 0xC7C7C7,
                                0x686868, 0xFF6F69, 0x4BFB71, 0xFEFD71, 0x6B6DFC, 0xFF73FC, 0x50FDFF, 0xFFFFFF};
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(withinOneStep(scheme.palette.at(i), expected[i])) << i << ": " << hex(scheme.palette.at(i));
  EXPECT_TRUE(withinOneStep(scheme.background.value(), 0x000000));
  EXPECT_TRUE(withinOneStep(scheme.foreground.value(), 0xC7C7C7));
}

TEST(SchemeFixtures, EveryRealFileLoadsAndMapsToReadableTones) {
  const char* names[] = {"0x96f",      "3024 Day",   "Builtin Dark", "Catppuccin Mocha",
                         "Cobalt Next", "Dracula",    "Hopscotch.256", "Mesila One",
                         "Nord",       "Sauber",     "Solarized Dark Higher Contrast", "TokyoNight Storm"};
  for (const char* name : names) {
    for (std::string file : {std::string("itermcolors/") + name + ".itermcolors", std::string("ghostty/") + name}) {
      SCOPED_TRACE(file);
      TerminalScheme scheme = loadFixture(file);
      EXPECT_EQ(scheme.palette.size(), 16u);
      EXPECT_TRUE(scheme.background && scheme.foreground);
      auto mapping = TerminalSchemeMapping::map(scheme.palette);
      ASSERT_TRUE(mapping);
      EXPECT_TRUE(tonesAreReadable(mapping->tones));
    }
  }
  // A dot inside the name stays, in either form of the scheme.
  EXPECT_EQ(loadFixture("itermcolors/Hopscotch.256.itermcolors").name, "Hopscotch.256");
  EXPECT_EQ(loadFixture("ghostty/Hopscotch.256").name, "Hopscotch.256");
}

TEST(SchemeFixtures, GhosttyThemeFile) {
  TerminalScheme nord = loadFixture("ghostty/Nord");
  EXPECT_EQ(nord.name, "Nord");
  EXPECT_EQ(nord.palette,
            (Palette{{0, 0x3B4252}, {1, 0xBF616A}, {2, 0xA3BE8C}, {3, 0xEBCB8B}, {4, 0x81A1C1}, {5, 0xB48EAD},
                     {6, 0x88C0D0}, {7, 0xE5E9F0}, {8, 0x596377}, {9, 0xBF616A}, {10, 0xA3BE8C}, {11, 0xEBCB8B},
                     {12, 0x81A1C1}, {13, 0xB48EAD}, {14, 0x8FBCBB}, {15, 0xECEFF4}}));
  EXPECT_EQ(nord.background, 0x2E3440u);
  EXPECT_EQ(nord.foreground, 0xD8DEE9u);
  EXPECT_EQ(nord.accent(), 0xB48EADu);
}

TEST(SchemeFixtures, Base16FlatAndBase24NestedLayouts) {
  TerminalScheme flat = loadFixture("base16/harbour-flat.yaml");
  EXPECT_EQ(flat.name, "Harbour Flat");
  EXPECT_EQ(flat.palette, (Palette{{0, 0x1B2129}, {1, 0xE0605A}, {2, 0x7FBF6A}, {3, 0xE2C163}, {4, 0x5F93D9},
                                   {5, 0xA680E0}, {6, 0x5FB8C2}, {7, 0xC8D1DC}, {8, 0x5C6B7D}}));
  EXPECT_EQ(flat.background, 0x1B2129u);
  EXPECT_EQ(flat.foreground, 0xC8D1DCu);

  // base24's extra keys (base10 to base17) are read through the same nine.
  TerminalScheme nested = loadFixture("base16/lantern-nested.yaml");
  EXPECT_EQ(nested.name, "Lantern Nested");
  EXPECT_EQ(nested.palette, (Palette{{0, 0xFBF8F1}, {1, 0xB8433A}, {2, 0x4F7F2C}, {3, 0x9A7A14}, {4, 0x2F5FA8},
                                     {5, 0x7A46A8}, {6, 0x2B7B7F}, {7, 0x3D352A}, {8, 0x9C907A}}));
  EXPECT_EQ(nested.background, 0xFBF8F1u);
  EXPECT_EQ(nested.foreground, 0x3D352Au);
}

}  // namespace
}  // namespace wf
