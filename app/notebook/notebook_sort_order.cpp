/*
 * Maps each order to its fixed label; a value outside the enum gives "Newest First".
 */
#include "app/notebook/notebook_sort_order.h"

namespace wf {

std::string_view rawValue(NotebookSortOrder order) {
  switch (order) {
    case NotebookSortOrder::newestFirst: return "Newest First";
    case NotebookSortOrder::oldestFirst: return "Oldest First";
  }
  return "Newest First";
}

}  // namespace wf
