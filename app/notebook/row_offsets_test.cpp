/*
 * Compares RowOffsets with a plain running sum for several list sizes, the empty list and a power
 * of two among them, and then checks the measured flags on a small list.
 */
#include "app/notebook/row_offsets.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace wf {
namespace {

// Offsets and lookups after measuring agree with a plain running sum.
TEST(RowOffsets, AgreesWithARunningSumAsRowsAreMeasured) {
  for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1000}}) {
    SCOPED_TRACE(count);
    // Seeded with the count, so a failing size fails again with the same heights.
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<int> heights(count);
    // Estimates run from 20 to 119 and measured heights from 10 to 209, so rows can shrink or
    // grow. None is 0: such a row would share its offset with the next one, and rowAt would give
    // the later row.
    for (int& h : heights) h = 20 + static_cast<int>(random() % 100);
    RowOffsets offsets;
    offsets.reset(heights);
    // Only every third row is measured, so the sums mix measured and estimated heights.
    for (std::size_t i = 0; i < count; i += 3) {
      const int measured = 10 + static_cast<int>(random() % 200);
      EXPECT_EQ(offsets.setMeasured(i, measured), measured - heights[i]);
      heights[i] = measured;
      EXPECT_TRUE(offsets.isMeasured(i));
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(offsets.offset(i), sum) << i;
      ASSERT_EQ(offsets.rowAt(sum), i) << i;
      ASSERT_EQ(offsets.rowAt(sum + heights[i] - 1), i) << i;
      sum += heights[i];
    }
    EXPECT_EQ(offsets.total(), sum);
    if (count > 0) {
      EXPECT_EQ(offsets.rowAt(-5), 0u);
      EXPECT_EQ(offsets.rowAt(sum + 100), count - 1);
    }
  }
}

TEST(RowOffsets, RowsStartUnmeasured) {
  RowOffsets offsets;
  offsets.reset({30, 40});
  EXPECT_FALSE(offsets.isMeasured(0));
  // Measuring the estimated height again changes no offset, yet the row must count as measured.
  EXPECT_EQ(offsets.setMeasured(1, 40), 0);
  EXPECT_TRUE(offsets.isMeasured(1));
  EXPECT_EQ(offsets.total(), 70);
}

}  // namespace
}  // namespace wf
