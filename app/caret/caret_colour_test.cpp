#include "app/caret/caret_colour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/caret/app_appearance.h"
#include "app/caret/colour_contrast.h"
#include "platform/base/diagnostics.h"
#include "platform/fake/in_memory_user_defaults.h"

namespace wf {
namespace {

using Tones = CaretColour::Tones;

constexpr const char* irisJson =
    R"({"shell":8154354,"lightFill":15592189,"lightText":5983190,"darkFill":3551050,"darkText":11116543,)"
    R"("switchTrack":8154354,"lightSuccess":1736523,"darkSuccess":4054148,"lightError":12857387,"darkError":16735324})";

TEST(CaretColour, CasesRawValuesAndDisplayNames) {
  std::vector<std::string> raw, display;
  for (CaretColour colour : CaretColour::allCases()) {
    raw.emplace_back(colour.rawValue());
    display.push_back(colour.displayName());
    EXPECT_EQ(colour.id(), colour.rawValue());
    EXPECT_EQ(CaretColour::fromRawValue(colour.rawValue()), colour);
  }
  EXPECT_THAT(raw, testing::ElementsAre("iris", "coral", "tangerine", "butter", "sage", "teal", "graphite"));
  EXPECT_THAT(display, testing::ElementsAre("Iris", "Coral", "Tangerine", "Butter", "Sage", "Teal", "Graphite"));

  for (const char* unknown : {"Tangerine", "IRIS", "", " iris", "iris ", "violet"}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(CaretColour::fromRawValue(unknown), std::nullopt);
  }
}

TEST(CaretColour, PresetTonesFollowTheTableAndAreReadable) {
  struct Row {
    CaretColour colour;
    RgbColour shell, lightFill, lightText, darkFill, darkText, switchTrack;
  };
  const Row rows[] = {
      {CaretColour::iris, 0x7C6CF2, 0xEDEAFD, 0x5B4BD6, 0x362F4A, 0xA99FFF, 0x7C6CF2},
      {CaretColour::coral, 0xF96343, 0xFEE9E5, 0xAE452F, 0x512D24, 0xFA8269, 0xF96343},
      {CaretColour::tangerine, 0xFF8A3D, 0xFFEFE4, 0x9E5626, 0x533622, 0xFF8F45, 0x9E5626},
      {CaretColour::butter, 0xF2C14E, 0xFDF6E6, 0x83682A, 0x504226, 0xF2C14E, 0x83682A},
      {CaretColour::sage, 0x6FBF8E, 0xEBF6EF, 0x447557, 0x334134, 0x6FBF8E, 0x447557},
      {CaretColour::teal, 0x2BA59A, 0xE1F2F1, 0x1E736C, 0x243C37, 0x51B5AC, 0x2BA59A},
      {CaretColour::graphite, 0x4A4A50, 0xE6E6E6, 0x4A4A50, 0x3C3939, 0xA8A8AF, 0x4A4A50},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.colour.rawValue());
    Tones expected{row.shell, row.lightFill, row.lightText,  row.darkFill, row.darkText,
                   row.switchTrack, 0x1A7F4B, 0x3DDC84, 0xC4302B, 0xFF5C5C};
    Tones tones = row.colour.tones();
    EXPECT_EQ(tones, expected);
    EXPECT_TRUE(tonesAreReadable(tones));
    // The same switch-track rule as the terminal mapping.
    EXPECT_EQ(tones.switchTrack, contrastRatio(tones.shell, 0xFFFFFF) >= 3.0 ? tones.shell : tones.lightText);
  }
}

TEST(ColourContrast, LuminanceAndContrastOfKnownColours) {
  EXPECT_EQ(relativeLuminance(0xFFFFFF), 1.0);
  EXPECT_EQ(relativeLuminance(0x000000), 0.0);
  EXPECT_EQ(contrastRatio(0xFFFFFF, 0x000000), 21.0);
  EXPECT_EQ(contrastRatio(0x000000, 0xFFFFFF), 21.0);
  for (RgbColour colour : {0x000000ULL, 0x7C6CF2ULL, 0x221E1BULL, 0xFFFFFFULL}) EXPECT_EQ(contrastRatio(colour, colour), 1.0);
  EXPECT_EQ(contrastRatio(0x5B4BD6, 0xEDEAFD), contrastRatio(0xEDEAFD, 0x5B4BD6));
  // Only the low 24 bits are read.
  EXPECT_EQ(relativeLuminance(0x1FF0000), relativeLuminance(0xFF0000));
}

// Iris with one field replaced.
Tones irisWith(RgbColour Tones::*field, RgbColour value) {
  Tones tones = CaretColour(CaretColour::iris).tones();
  tones.*field = value;
  return tones;
}

TEST(TonesAreReadable, EachCheckAndItsBound) {
  // No 24-bit colour has a contrast of exactly 4.5 or 3.0 against another,
  // so the bounds are shown by the nearest colours on either side.
  struct Case {
    const char* name;
    Tones tones;
    bool readable;
  };
  Tones atBound = irisWith(&Tones::lightFill, 0xFFFFFF);
  atBound.lightText = 0x7C7290;  // 4.50000064 against white
  Tones belowBound = atBound;
  belowBound.lightText = 0x9A6C5A;  // 4.49999985
  const Case cases[] = {
      {"iris", irisWith(&Tones::shell, 0x7C6CF2), true},
      {"shell is not tested", irisWith(&Tones::shell, 0xFFFFFF), true},
      {"light text 4.49 against its fill", irisWith(&Tones::lightText, 0x007C42), false},
      {"light text just above 4.5", atBound, true},
      {"light text just below 4.5", belowBound, false},
      {"switch track just above 3.0", irisWith(&Tones::switchTrack, 0xE969A1), true},
      {"switch track just below 3.0", irisWith(&Tones::switchTrack, 0x989A30), false},
      {"light success on white", irisWith(&Tones::lightSuccess, 0x3DDC84), false},
      {"light error on white", irisWith(&Tones::lightError, 0xFF5C5C), false},
      {"dark text on the dark background", irisWith(&Tones::darkText, 0x5B4BD6), false},
      {"dark text on its fill", irisWith(&Tones::darkFill, 0x8070C0), false},
      {"dark success just above 4.5", irisWith(&Tones::darkSuccess, 0xFB3644), true},
      {"dark success just below 4.5", irisWith(&Tones::darkSuccess, 0xB064DD), false},
      {"dark error", irisWith(&Tones::darkError, 0xC4302B), false},
  };
  ASSERT_GT(contrastRatio(0x007C42, 0xFFFFFF), 4.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tonesAreReadable(c.tones), c.readable);
  }
}

TEST(CaretColourTones, JsonFormAndDecodingRules) {
  Tones iris = CaretColour(CaretColour::iris).tones();
  EXPECT_EQ(iris.encode().value(), irisJson);
  EXPECT_EQ(Tones::decode(irisJson).value(), iris);
  // Key order does not matter; unknown members are ignored.
  EXPECT_EQ(Tones::decode(R"({"darkError":16735324,"lightError":12857387,"darkSuccess":4054148,)"
                          R"("lightSuccess":1736523,"switchTrack":8154354,"darkText":11116543,"darkFill":3551050,)"
                          R"("lightText":5983190,"lightFill":15592189,"shell":8154354,"extra":true})")
                .value(),
            iris);

  struct Case {
    const char* name;
    std::string json;
  };
  auto replaced = [](std::string_view from, std::string_view to) {
    std::string json = irisJson;
    json.replace(json.find(from), from.size(), to);
    return json;
  };
  const Case bad[] = {
      {"a key missing", replaced(R"("darkError":16735324)", R"("other":1)")},
      {"a negative number", replaced("8154354,\"lightFill\"", "-1,\"lightFill\"")},
      {"a fraction", replaced("15592189", "15592189.5")},
      {"a string", replaced("15592189", "\"15592189\"")},
      {"null", replaced("15592189", "null")},
      {"not an object", "[1,2,3]"},
      {"not JSON", "{\"shell\":"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Tones::decode(c.json).has_value());
  }
}

TEST(CaretColourTones, SaveAndLoadThroughADefaultsStore) {
  InMemoryUserDefaults defaults;
  EXPECT_EQ(Tones::load(defaults), std::nullopt);

  Tones teal = CaretColour(CaretColour::teal).tones();
  Tones::save(teal, defaults);
  EXPECT_EQ(defaults.object(Tones::defaultsKey), PropertyValue::data(teal.encode().value()));
  EXPECT_EQ(Tones::load(defaults), teal);

  Tones::save(std::nullopt, defaults);
  EXPECT_EQ(defaults.object(Tones::defaultsKey), std::nullopt);
  EXPECT_EQ(Tones::load(defaults), std::nullopt);

  struct Case {
    const char* name;
    PropertyValue stored;
  };
  const Case unusable[] = {
      {"a string, not data", PropertyValue::string(irisJson)},
      {"data that is not the tones", PropertyValue::data(R"({"shell":1})")},
      {"unreadable tones", PropertyValue::data(irisWith(&Tones::lightText, 0x007C42).encode().value())},
  };
  for (const auto& c : unusable) {
    SCOPED_TRACE(c.name);
    defaults.set(Tones::defaultsKey, c.stored);
    EXPECT_EQ(Tones::load(defaults), std::nullopt);
    EXPECT_EQ(defaults.object(Tones::defaultsKey), c.stored);  // loading leaves it alone
  }
}

TEST(CaretColour, SaveWritesTheRawValueAndKeepsAnUnreadableOneFirst) {
  InMemoryUserDefaults defaults;
  CaretColour(CaretColour::sage).save(defaults);
  EXPECT_EQ(defaults.string("caretColour.v1"), "sage");
  CaretColour(CaretColour::butter).save(defaults);
  EXPECT_EQ(defaults.string("caretColour.v1"), "butter");
  EXPECT_EQ(defaults.object("caretColour.v1.backup.undecodable"), std::nullopt);

  DiagnosticCapture capture;
  defaults.setString("caretColour.v1", "Violet");
  CaretColour(CaretColour::teal).save(defaults);
  EXPECT_EQ(defaults.string("caretColour.v1"), "teal");
  EXPECT_EQ(defaults.string("caretColour.v1.backup.undecodable"), "Violet");

  defaults.set(Tones::defaultsKey, PropertyValue::integer(7));
  Tones::save(std::nullopt, defaults);
  EXPECT_EQ(defaults.object("caretColour.terminalTones.v1.backup.undecodable"), PropertyValue::integer(7));
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(AppAppearance, RawValues) {
  std::vector<std::string_view> raw;
  for (auto appearance : allAppAppearances) {
    raw.push_back(rawValue(appearance));
    EXPECT_EQ(appAppearanceFromRawValue(rawValue(appearance)), appearance);
  }
  EXPECT_THAT(raw, testing::ElementsAre("System", "Light", "Dark"));
  EXPECT_EQ(appAppearanceFromRawValue("dark"), std::nullopt);
  EXPECT_EQ(appAppearanceFromRawValue(""), std::nullopt);
}

}  // namespace
}  // namespace wf
