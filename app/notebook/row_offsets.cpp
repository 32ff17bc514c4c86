/*
 * Keeps the row heights beside a Fenwick tree of their sums, so a newly measured row changes a few
 * nodes instead of every later offset. reset sizes the vectors and must come before any row is
 * measured; setMeasured then adds height differences to the tree, which offset and rowAt read.
 */
#include "app/notebook/row_offsets.h"

#include <bit>

namespace wf {

void RowOffsets::reset(std::vector<int> heights) {
  heights_ = std::move(heights);
  measured_.assign(heights_.size(), false);
  tree_.assign(heights_.size() + 1, 0);
  // Linear build: each node passes its sum on to its parent.
  for (std::size_t i = 1; i <= heights_.size(); ++i) {
    tree_[i] += heights_[i - 1];
    // i & (~i + 1) is the lowest set bit of i: node 6 (rows 4 and 5) passes its sum to node 8.
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= heights_.size()) tree_[parent] += tree_[i];
  }
}

int RowOffsets::setMeasured(std::size_t row, int height) {
  measured_[row] = true;
  const int delta = height - heights_[row];
  if (delta == 0) return 0;
  heights_[row] = height;
  for (std::size_t i = row + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  return delta;
}

std::int64_t RowOffsets::offset(std::size_t row) const {
  std::int64_t sum = 0;
  for (std::size_t i = row; i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

std::size_t RowOffsets::rowAt(std::int64_t y) const {
  if (heights_.empty() || y <= 0) return 0;
  // The largest count of leading rows whose heights sum to at most y.
  std::size_t count = 0;
  std::int64_t remaining = y;
  // Heights 30, 40, 50 and y = 75: step 2 takes 70 and leaves 5, step 1 finds 50 too much, so the
  // answer is row 2.
  for (std::size_t step = std::bit_floor(heights_.size()); step > 0; step >>= 1) {
    if (count + step <= heights_.size() && tree_[count + step] <= remaining) {
      count += step;
      remaining -= tree_[count];
    }
  }
  return count < heights_.size() ? count : heights_.size() - 1;
}

}  // namespace wf
