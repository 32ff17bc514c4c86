#include "app/picker/picker_selection.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(PickerSelection, MovesOneRowWithoutWrapping) {
  struct Case {
    const char* name;
    std::optional<std::size_t> from;
    int step;
    std::size_t rows;
    std::optional<std::size_t> to;
  };
  const Case cases[] = {
      {"down", 0, +1, 3, 1},       {"up", 2, -1, 3, 1},
      {"up on the first row", 0, -1, 3, 0},
      {"down on the last row", 2, +1, 3, 2},
      {"down from no selection", std::nullopt, +1, 3, 0},
      {"up from no selection", std::nullopt, -1, 3, 0},
      {"no rows", std::nullopt, +1, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PickerSelection::moved(c.from, c.step, c.rows), c.to);
  }
}

TEST(PickerSelection, FilteringSelectsTheFirstRow) {
  EXPECT_EQ(PickerSelection::afterFilter(5), 0u);
  EXPECT_EQ(PickerSelection::afterFilter(0), std::nullopt);
}

TEST(PickerSelection, QuickSelectGoesByListedPosition) {
  EXPECT_EQ(PickerSelection::quickSelect(1, 3), 1u);
  EXPECT_EQ(PickerSelection::quickSelect(4, 3), std::nullopt);
  EXPECT_EQ(PickerSelection::quickSelect(8, 20), 8u);
  EXPECT_EQ(PickerSelection::quickSelect(0, 0), std::nullopt);
}

TEST(PickerSelection, PreviewsOnlyPromptBodies) {
  const std::vector<PickerItem> rows = {
      {Uuid::random(), "Summarise", std::nullopt, PickerAction::insertPrompt("Summarise {{selection}}"), std::nullopt},
      {Uuid::random(), "Sign-off", std::nullopt, PickerAction::insertText("Best, Ana"), 1},
  };
  EXPECT_EQ(PickerSelection::preview(rows, 0), "Summarise {{selection}}");
  EXPECT_EQ(PickerSelection::preview(rows, 1), "");
  EXPECT_EQ(PickerSelection::preview(rows, std::nullopt), "");
  EXPECT_EQ(PickerSelection::preview(rows, 7), "");
}

}  // namespace
}  // namespace wf
