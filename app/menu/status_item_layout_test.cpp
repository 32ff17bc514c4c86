#include "app/menu/status_item_layout.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(StatusItemLayout, FaceAndTextSideBySide) {
  struct Case {
    const char* name;
    double imageWidth, imageHeight, textWidth, textHeight;
    StatusItemLayout expected;
  };
  const Case cases[] = {
      // 18 + 4 + 21 = 43 wide; max(18, 14) = 18 high; the text at 22, 2.4.
      {"a text lower than the face", 18, 18, 20.3, 13.2, {43, 18, 0, 22, 2.4}},
      // The picture is as high as the rounded text and the face is centred.
      {"a face lower than the text", 12, 10, 9.5, 13.2, {26, 14, 2, 16, 0.4}},
      {"a text of whole points", 18, 18, 20, 18, {42, 18, 0, 22, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto layout = StatusItemLayout::make(c.imageWidth, c.imageHeight, c.textWidth, c.textHeight);
    EXPECT_DOUBLE_EQ(layout.width, c.expected.width);
    EXPECT_DOUBLE_EQ(layout.height, c.expected.height);
    EXPECT_DOUBLE_EQ(layout.imageY, c.expected.imageY);
    EXPECT_DOUBLE_EQ(layout.textX, c.expected.textX);
    EXPECT_NEAR(layout.textY, c.expected.textY, 1e-9);
  }
}

}  // namespace
}  // namespace wf
