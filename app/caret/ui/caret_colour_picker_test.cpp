/*
 * Drives the picker as its owner would: states go in through setState, and what comes back is read
 * from the swatches, the preview and the list of recorded picks. Real mouse clicks check the
 * callbacks, and a grabbed picture checks that the terminal symbol is really painted. The picker
 * hands out its swatches as const, so the tests cast that away to click or grab them.
 */
#include "app/caret/ui/caret_colour_picker.h"

#include <gtest/gtest.h>

#include <QTest>

namespace wf {
namespace {

// `picks` is declared before `picker` so that it outlives the callbacks that append to it. Both
// callbacks capture `this`, so a Picker has to stay where it was made.
struct Picker {
  std::vector<std::string> picks;
  CaretColourPicker picker{[this](CaretColour colour) { picks.emplace_back(colour.rawValue()); },
                           [this] { picks.emplace_back("terminal"); }};
};

// Collects the name of each ringed swatch, so a test that expects one name also proves that no
// second swatch is ringed.
std::vector<std::string> selected(const CaretColourPicker& picker) {
  std::vector<std::string> out;
  for (CaretColour colour : CaretColour::allCases())
    if (picker.presetSwatch(colour).isSelected()) out.emplace_back(colour.rawValue());
  if (picker.terminalSwatch().isSelected()) out.emplace_back("terminal");
  return out;
}

TEST(CaretColourPicker, SevenPresetsThenTheTerminalSwatchWithTheirNames) {
  Picker p;
  std::vector<std::string> names;
  for (CaretColour colour : CaretColour::allCases())
    names.push_back(p.picker.presetSwatch(colour).toolTip().toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Iris", "Coral", "Tangerine", "Butter", "Sage", "Teal", "Graphite"}));
  EXPECT_EQ(p.picker.presetSwatch(CaretColour::tangerine).accessibleName(), QStringLiteral("Tangerine"));
  EXPECT_EQ(p.picker.presetSwatch(CaretColour::tangerine).fill(), QColor(0xFF, 0x8A, 0x3D));
  EXPECT_EQ(p.picker.terminalSwatch().toolTip(), QStringLiteral("Match my terminal"));
  EXPECT_EQ(p.picker.preview().text(), QStringLiteral("[^_^]"));
}

TEST(CaretColourPicker, TheRingMarksThePresetOrTheTerminal) {
  Picker p;
  const Theme theme{CaretColour(CaretColour::sage).tones()};
  CaretColourPicker::State state;
  state.selection = CaretColour::sage;
  state.theme = theme;
  p.picker.setState(state);
  EXPECT_EQ(selected(p.picker), std::vector<std::string>{"sage"});
  // The selection stays sage, yet the terminal swatch alone is to carry the ring.
  state.matchesTerminal = true;
  state.terminalShell = 0x7C6CF2;
  p.picker.setState(state);
  EXPECT_EQ(selected(p.picker), std::vector<std::string>{"terminal"});
  EXPECT_EQ(p.picker.terminalSwatch().fill(), QColor(0x7C, 0x6C, 0xF2));
  // The terminal symbol in white on that shell, drawn on the swatch.
  const QImage glyph = p.picker.terminalSwatch().glyph().toImage();
  ASSERT_FALSE(glyph.isNull());
  const QImage swatch = const_cast<CaretColourSwatch&>(p.picker.terminalSwatch()).grab().toImage();
  int whitish = 0;
  // These 12 by 12 pixels are the middle of the 24-point square. Their corners are about 8.5 from
  // the centre, within the fill's radius of 9, so the ring cannot be counted. The fill's red and
  // green, 0x7C and 0x6C, are far below 200, so bright pixels come from the symbol.
  for (int y = 6; y < 18; ++y)
    for (int x = 6; x < 18; ++x) {
      const QRgb pixel = swatch.pixel(x, y);
      whitish += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
    }
  EXPECT_GT(whitish, 6);
  EXPECT_EQ(p.picker.preview().palette().color(QPalette::WindowText), QColor(0x44, 0x75, 0x57));
}

TEST(CaretColourPicker, WithoutATerminalSchemeTheTerminalSwatchIsFaintAndStillClickable) {
  Picker p;
  p.picker.setState({});
  // QColor stores alpha as an integer, so 0.25 need not read back exactly.
  EXPECT_NEAR(p.picker.terminalSwatch().fill().alphaF(), 0.25, 0.01);
  QTest::mouseClick(const_cast<CaretColourSwatch*>(&p.picker.terminalSwatch()), Qt::LeftButton);
  EXPECT_EQ(p.picks, std::vector<std::string>{"terminal"});
}

TEST(CaretColourPicker, AClickPicksWithoutChangingWhatIsShown) {
  Picker p;
  p.picker.setState({});
  auto* coral = const_cast<CaretColourSwatch*>(&p.picker.presetSwatch(CaretColour::coral));
  QTest::mouseClick(coral, Qt::LeftButton);
  EXPECT_EQ(p.picks, std::vector<std::string>{"coral"});
  // The owner says what is selected, once it has stored the pick.
  EXPECT_EQ(selected(p.picker), std::vector<std::string>{"iris"});
  // The corner of the 24-point square is outside the round hit area.
  QTest::mouseClick(coral, Qt::LeftButton, {}, QPoint(1, 1));
  // Point (1, 1) is 11 from the centre both ways: 121 + 121 = 242, more than 12 squared, 144.
  EXPECT_EQ(p.picks.size(), 1u);
}

}  // namespace
}  // namespace wf
