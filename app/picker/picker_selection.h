#pragma once
// How the picker's selection moves: back to the first row after every
// change of the search text, one row up or down with the arrow keys (no
// wrap-around), to a listed row with Command and a digit; and what the
// preview pane shows for the selected row.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/picker/picker_item.h"

namespace wf {

struct PickerSelection {
  // The selection after the rows were filtered: the first row, even when
  // the row selected before is still listed; none without rows.
  static std::optional<std::size_t> afterFilter(std::size_t rowCount);

  // One step up (-1) or down (+1) from `selected`, held at the first and
  // the last row; from no selection a step lands on the first row. None
  // without rows.
  static std::optional<std::size_t> moved(std::optional<std::size_t> selected, int step, std::size_t rowCount);

  // Command and digit n (index n - 1, 0 to 8): the n-th listed row, when
  // there is one. The rows' quick-select numbers play no part.
  static std::optional<std::size_t> quickSelect(std::size_t digitIndex, std::size_t rowCount);

  // The preview of the selected row: the body of an insert-prompt row, the
  // empty text for any other row or no selection.
  static std::string preview(const std::vector<PickerItem>& rows, std::optional<std::size_t> selected);
};

}  // namespace wf
