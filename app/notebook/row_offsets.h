#pragma once
// The vertical positions of a long list's rows whose heights are known only
// once a row is measured (laying out a wrapped text is too dear to do for
// every row of a large notebook up front): every row starts with an
// estimated height, rows are measured as they come into view, and offsets
// and lookups by position cost O(log n) through a Fenwick tree.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf {

class RowOffsets {
 public:
  // `heights[i]` is row i's first (estimated) height; no row is measured.
  void reset(std::vector<int> heights);

  std::size_t size() const { return heights_.size(); }
  int height(std::size_t row) const { return heights_[row]; }
  bool isMeasured(std::size_t row) const { return measured_[row]; }

  // Gives row its measured height; returns how much it grew (negative when
  // it shrank).
  int setMeasured(std::size_t row, int height);

  // The sum of the heights of the rows before `row` (row may be size()).
  std::int64_t offset(std::size_t row) const;
  std::int64_t total() const { return offset(size()); }

  // The row that covers `y`: the last row whose offset is at most y (0 for y
  // below 0, the last row for y past the end); 0 for an empty list.
  std::size_t rowAt(std::int64_t y) const;

 private:
  std::vector<int> heights_;
  std::vector<bool> measured_;
  // tree_[i] (1-based) holds the sum of heights over (i - lowbit(i), i].
  std::vector<std::int64_t> tree_;
};

}  // namespace wf
