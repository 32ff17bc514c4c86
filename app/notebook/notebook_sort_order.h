#pragma once
// The order of the entries inside each day of the notebook window. The raw
// value is also the segment's label. A choice of the window only; never
// stored.
#include <array>
#include <string_view>

namespace wf {

enum class NotebookSortOrder {
  newestFirst,  // latest timestamp first
  oldestFirst,  // earliest timestamp first
};

inline constexpr std::array<NotebookSortOrder, 2> allNotebookSortOrders = {NotebookSortOrder::newestFirst,
                                                                           NotebookSortOrder::oldestFirst};

// "Newest First", "Oldest First".
std::string_view rawValue(NotebookSortOrder order);

}  // namespace wf
