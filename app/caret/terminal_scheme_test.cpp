#include "app/caret/terminal_scheme.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/caret/base16_file.h"
#include "app/caret/ghostty_theme_file.h"
#include "app/caret/hex_colour.h"
#include "app/caret/iterm_colors_file.h"
#include "platform/base/diagnostics.h"
#include "platform/base/property_list.h"
#include "platform/fake/in_memory_user_defaults.h"

namespace wf {
namespace {

using Dictionary = PropertyValue::Dictionary;
using Palette = std::map<int, RgbColour>;

PropertyValue entry(double red, double green, double blue, std::optional<PropertyValue> space = std::nullopt) {
  Dictionary d{{"Red Component", PropertyValue::real(red)},
               {"Green Component", PropertyValue::real(green)},
               {"Blue Component", PropertyValue::real(blue)},
               {"Alpha Component", PropertyValue::real(0.25)}};
  if (space) d.emplace("Color Space", *space);
  return PropertyValue::dictionary(std::move(d));
}

std::string plistBytes(Dictionary d, PropertyListFormat format = PropertyListFormat::xml) {
  return serializePropertyList(PropertyValue::dictionary(std::move(d)), format).value();
}

const std::string unreadableSuffix =
    " isn't a colour scheme Wrenfold can read. Use an iTerm2 (.itermcolors), Ghostty or base16/base24 (.yaml) file.";

TEST(TerminalSchemeError, DescriptionNamesTheFileAsPassed) {
  EXPECT_EQ(TerminalSchemeError::unreadable("theme.conf").description(), "theme.conf" + unreadableSuffix);
  auto failed = TerminalScheme::load("not a scheme", "theme.conf");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), TerminalSchemeError::unreadable("theme.conf"));
}

TEST(TerminalScheme, NameIsTheFileNameWithoutASchemeFilesExtension) {
  struct Case {
    const char* fileName;
    const char* name;
  };
  const Case cases[] = {
      {"Dracula.itermcolors", "Dracula"},
      {"a.b.yaml", "a.b"},
      {"tomorrow.yml", "tomorrow"},
      {"Nord.ITERMCOLORS", "Nord"},
      {"Nord", "Nord"},
      // Ghostty's theme files have no extension: a dot is part of the name.
      {"Hopscotch.256", "Hopscotch.256"},
      {"Hopscotch.256.itermcolors", "Hopscotch.256"},
      {"mine.conf", "mine.conf"},
      {".hidden", ".hidden"},
      {".itermcolors", ".itermcolors"},
      {"3024 Day.itermcolors", "3024 Day"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(schemeNameForFile(c.fileName), c.name);
    auto scheme = TerminalScheme::load("palette = 5=#ff79c6\n", c.fileName);
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->name, c.name);
  }
}

TEST(TerminalScheme, AccentIsIndexFiveElseFour) {
  EXPECT_EQ((TerminalScheme{"x", Palette{{4, 0x0000FF}, {5, 0xFF00FF}}, {}, {}}.accent()), 0xFF00FFu);
  EXPECT_EQ((TerminalScheme{"x", Palette{{4, 0x0000FF}}, {}, {}}.accent()), 0x0000FFu);
  EXPECT_EQ((TerminalScheme{"x", Palette{{1, 1}, {2, 2}}, {}, {}}.accent()), std::nullopt);
}

TEST(ITermColorsFile, ReadsTheSixteenColoursBackgroundAndForeground) {
  Dictionary file;
  for (int i = 0; i < 16; ++i) file.emplace("Ansi " + std::to_string(i) + " Color", entry(i / 15.0, 0, 0));
  file.emplace("Background Color", entry(0, 0, 0.5));
  file.emplace("Foreground Color", entry(1, 1, 1, PropertyValue::string("sRGB")));
  file.emplace("Ansi 16 Color", entry(1, 1, 1));  // beyond the sixteen: ignored
  file.emplace("Cursor Color", entry(1, 0, 0));

  auto scheme = TerminalScheme::load(plistBytes(file, PropertyListFormat::binary), "Reds.itermcolors");
  ASSERT_TRUE(scheme);
  EXPECT_EQ(scheme->name, "Reds");
  ASSERT_EQ(scheme->palette.size(), 16u);
  EXPECT_EQ(scheme->palette.at(0), 0x000000u);
  EXPECT_EQ(scheme->palette.at(1), 0x110000u);
  EXPECT_EQ(scheme->palette.at(15), 0xFF0000u);
  EXPECT_EQ(scheme->background, 0x000080u);  // 127.5 rounds away from zero
  EXPECT_EQ(scheme->foreground, 0xFFFFFFu);
}

TEST(ITermColorsFile, ColourEntryRules) {
  struct Case {
    const char* name;
    PropertyValue entry;
    std::optional<RgbColour> colour;
  };
  Dictionary integers{{"Red Component", PropertyValue::integer(1)},
                      {"Green Component", PropertyValue::integer(0)},
                      {"Blue Component", PropertyValue::real(0.5)}};
  Dictionary missingBlue{{"Red Component", PropertyValue::real(1)}, {"Green Component", PropertyValue::real(1)}};
  Dictionary stringRed = integers;
  stringRed["Red Component"] = PropertyValue::string("1");
  Dictionary boolRed = integers;
  boolRed["Red Component"] = PropertyValue::boolean(true);
  Dictionary nanRed = integers;
  nanRed["Red Component"] = PropertyValue::real(std::numeric_limits<double>::quiet_NaN());
  const Case cases[] = {
      {"sRGB components", entry(0.5, 0.25, 1), 0x8040FF},
      {"integers count as numbers", PropertyValue::dictionary(integers), 0xFF0080},
      {"a missing component", PropertyValue::dictionary(missingBlue), std::nullopt},
      {"a string component", PropertyValue::dictionary(stringRed), std::nullopt},
      {"a Bool component", PropertyValue::dictionary(boolRed), std::nullopt},
      {"a NaN component", PropertyValue::dictionary(nanRed), std::nullopt},
      {"out of range, clamped", entry(1.5, -0.5, 0.999), 0xFF00FF},
      {"P3 red, clamped", entry(1, 0, 0, PropertyValue::string("P3")), 0xFF0000},
      {"unknown space read as sRGB", entry(0.5, 0.5, 0.5, PropertyValue::string("Device")), 0x808080},
      {"space names are exact", entry(0.5, 0.5, 0.5, PropertyValue::string("p3")), 0x808080},
      {"a non-string space is sRGB", entry(0.5, 0.5, 0.5, PropertyValue::integer(3)), 0x808080},
      {"calibrated grey through gamma 1.8", entry(0.5, 0.5, 0.5, PropertyValue::string("Calibrated")), 0x929292},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ITermColorsFile::colour(*c.entry.asDictionary()), c.colour);
  }
}

TEST(ITermColorsFile, AccentAndFailureRules) {
  Dictionary onlyFour{{"Ansi 4 Color", entry(0, 0, 1)}};
  auto four = TerminalScheme::load(plistBytes(onlyFour), "Four.itermcolors");
  ASSERT_TRUE(four);
  EXPECT_EQ(four->accent(), 0x0000FFu);

  Dictionary noAccent{{"Ansi 1 Color", entry(1, 0, 0)}, {"Background Color", entry(0, 0, 0)}};
  EXPECT_FALSE(TerminalScheme::load(plistBytes(noAccent), "None.itermcolors"));

  // A dictionary without any usable colour fails even when its text is
  // also a Ghostty theme (here a line inside an XML comment): the property
  // list is final.
  const std::string ghosttyLine = "\npalette = 5=#ff0000\n";
  const std::string dictionary =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<!--" + ghosttyLine +
      "-->\n<dict><key>Ansi 5 Color</key><string>not a dictionary</string></dict>\n</plist>\n";
  ASSERT_TRUE(parsePropertyList(dictionary));
  ASSERT_TRUE(GhosttyThemeFile::read(dictionary, "x"));
  EXPECT_FALSE(TerminalScheme::load(dictionary, "Odd.itermcolors"));

  // A property list whose top level is an array goes on to the text
  // readers.
  const std::string array = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<!--" +
                            ghosttyLine + "-->\n<array><string>x</string></array>\n</plist>\n";
  ASSERT_TRUE(parsePropertyList(array));
  auto fromText = TerminalScheme::load(array, "Array.plist");
  ASSERT_TRUE(fromText);
  EXPECT_EQ(fromText->palette, (Palette{{5, 0xFF0000}}));
}

TEST(TerminalScheme, BytesThatAreNeitherAPropertyListNorUtf8Fail) {
  EXPECT_EQ(TerminalScheme::load("palette = 5=#ff0000\n\xff\xfe", "bad.conf").error(),
            TerminalSchemeError::unreadable("bad.conf"));
  EXPECT_FALSE(TerminalScheme::load("", "empty"));
}

TEST(HexColour, Notation) {
  struct Case {
    const char* text;
    std::optional<RgbColour> colour;
  };
  const Case cases[] = {
      {"#89b4fa", 0x89B4FA}, {"89B4FA", 0x89B4FA}, {"#000000", 0},       {"fff", std::nullopt},
      {"#fff", std::nullopt}, {"##89b4fa", std::nullopt}, {"0x89b4fa", std::nullopt},
      {"89b4fa80", std::nullopt}, {" 89b4fa", std::nullopt}, {"89b4fa ", std::nullopt},
      {"89b4fg", std::nullopt}, {"", std::nullopt}, {"+89b4f", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseHexColour(c.text), c.colour);
  }
}

TEST(Base16File, LineRules) {
  struct Case {
    const char* name;
    const char* line;
    std::optional<RgbColour> base0d;
  };
  const Case cases[] = {
      {"quoted with a comment", "base0D: \"89b4fa\" # blue", 0x89B4FA},
      {"a leading # is not a comment", "base0D: #89b4fa", 0x89B4FA},
      {"single quotes", "base0D: '89b4fa'", 0x89B4FA},
      {"indented, lower case", "    base0d:   89B4FA   ", 0x89B4FA},
      {"tab and no-break space around", "\tbase0D:\xC2\xA0" "89b4fa", 0x89B4FA},
      {"three digits", "base0D: fff", std::nullopt},
      {"a # glued to the value", "base0D: 89b4fa#blue", std::nullopt},
      {"seven-character key", "base0DD: 89b4fa", std::nullopt},
      {"key in upper case", "BASE0D: 89b4fa", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = std::string("base0E: cba6f7\n") + c.line + "\n";
    auto scheme = Base16File::read(text, "file");
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->palette.at(5), 0xCBA6F7u);
    if (c.base0d) {
      EXPECT_EQ(scheme->palette.at(4), *c.base0d);
    } else {
      EXPECT_FALSE(scheme->palette.contains(4));
    }
  }
}

TEST(Base16File, PaletteTableNameAndLaterLines) {
  auto scheme = Base16File::read(
      "base00: 000000\rbase01: 010101\r\nbase02: 020202\x0b"
      "base03: 030303\x0c"
      "base04: 040404\xc2\x85"
      "base05: 050505\xe2\x80\xa8"
      "base08: 080808\xe2\x80\xa9"
      "base0A: 0a0a0a\nbase0B: 0b0b0b\nbase0C: 0c0c0c\nbase0D: 0d0d0d\nbase0E: 0e0e0e\n"
      "base0e: 0f0f0f\n"  // a later line for the same key wins
      "scheme: \"One\"\nname: Two\nbase17: 171717\n",
      "fallback");
  ASSERT_TRUE(scheme);
  EXPECT_EQ(scheme->name, "One");
  EXPECT_EQ(scheme->palette, (Palette{{0, 0x000000}, {1, 0x080808}, {2, 0x0B0B0B}, {3, 0x0A0A0A}, {4, 0x0D0D0D},
                                     {5, 0x0F0F0F}, {6, 0x0C0C0C}, {7, 0x050505}, {8, 0x030303}}));
  EXPECT_EQ(scheme->background, 0x000000u);
  EXPECT_EQ(scheme->foreground, 0x050505u);

  EXPECT_EQ(Base16File::read("name: \"\"\nscheme: Later\nbase0E: 0e0e0e", "f")->name, "Later");
  EXPECT_EQ(Base16File::read("base0E: 0e0e0e", "file-name")->name, "file-name");
  EXPECT_EQ(Base16File::read("scheme: Nothing\nauthor: someone", "f"), std::nullopt);
}

TEST(Base16File, AFileWithoutAccentFailsWithoutTryingGhostty) {
  // Palette lines would make a Ghostty scheme, but the base16 reader has
  // found colours, so its scheme (without accent) is final.
  auto result = TerminalScheme::load("base00: 1e1e2e\nbase05: cdd6f4\npalette = 5=#ff0000\n", "mocha.yaml");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().description(), "mocha.yaml" + unreadableSuffix);
}

TEST(TerminalScheme, StoredForm) {
  TerminalScheme scheme{"Dracula", Palette{{0, 0x21222C}, {5, 0xFF79C6}, {12, 0xD6ACFF}}, 0x282A36, std::nullopt};
  EXPECT_EQ(scheme.encode().value(), R"({"name":"Dracula","palette":{"0":2171436,"5":16742854,"12":14068991},)"
                                     R"("background":2632246})");
  EXPECT_EQ(TerminalScheme::decode(scheme.encode().value()).value(), scheme);
  EXPECT_EQ(TerminalScheme::decode(R"({"palette":{"5":1},"foreground":null,"background":2,"name":"n"})").value(),
            (TerminalScheme{"n", Palette{{5, 1}}, 2, std::nullopt}));
  EXPECT_EQ(TerminalScheme::decode(R"({"name":"n","palette":{"+5":1,"-1":2}})").value().palette,
            (Palette{{-1, 2}, {5, 1}}));

  const char* bad[] = {
      R"({"palette":{"5":1}})",
      R"({"name":"n"})",
      R"({"name":"n","palette":{"five":1}})",
      R"({"name":"n","palette":{"5":-1}})",
      R"({"name":"n","palette":{"5":"#ff0000"}})",
      R"({"name":"n","palette":[1]})",
      R"({"name":"n","palette":{"5":1},"background":"x"})",
      R"({"name":5,"palette":{"5":1}})",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(TerminalScheme::decode(json));
  }
}

TEST(TerminalScheme, SaveAndLoadSaved) {
  InMemoryUserDefaults defaults;
  EXPECT_EQ(TerminalScheme::loadSaved(defaults), std::nullopt);
  TerminalScheme scheme{"Nord", Palette{{4, 0x81A1C1}}, std::nullopt, 0xD8DEE9};
  scheme.save(defaults);
  ASSERT_TRUE(defaults.data(TerminalScheme::defaultsKey));
  EXPECT_EQ(TerminalScheme::loadSaved(defaults), scheme);

  TerminalScheme noAccent{"Grey", Palette{{1, 1}, {2, 2}}, {}, {}};
  defaults.setData(std::string(TerminalScheme::defaultsKey), noAccent.encode().value());
  EXPECT_EQ(TerminalScheme::loadSaved(defaults), std::nullopt);
  EXPECT_EQ(defaults.data(TerminalScheme::defaultsKey), noAccent.encode().value());  // left in place

  // Saving over an unusable value keeps it under the backup key first.
  DiagnosticCapture capture;
  scheme.save(defaults);
  EXPECT_EQ(defaults.data("terminalScheme.v1.backup.undecodable"), noAccent.encode().value());
  EXPECT_EQ(TerminalScheme::loadSaved(defaults), scheme);
  EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace
}  // namespace wf
