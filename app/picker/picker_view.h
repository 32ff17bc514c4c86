#pragma once
// The keyboard picker as the application core sees it: made with its rows,
// whether it previews the selected prompt's body, and two callbacks. The
// Qt window (app/picker/ui) derives from this class and from QWidget: it
// shows a search field over the rows (and the preview), filters as the user
// types, moves with the arrow keys, and chooses with Return, a click or
// Command and a digit by calling select(); Escape calls cancel(). The
// picker never closes itself: the callbacks dismiss its panel.
//
// The class itself draws nothing; made on its own it is the stand-in where
// no window system is (tests drive select() and cancel() directly).
//
// Main thread only.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app/picker/floating_panel_content.h"
#include "app/picker/floating_panel_controller.h"
#include "app/picker/picker_item.h"

namespace wf {

class PickerView : public FloatingPanelContent {
 public:
  struct Options {
    // All rows, in display order; never changed.
    std::vector<PickerItem> items;
    // Whether the body of a selected insert-prompt row is previewed.
    bool showsPreview = false;
    // Called with (a copy of) the chosen row.
    std::function<void(const PickerItem&)> onSelect;
    // Called on Escape.
    std::function<void()> onCancel;
  };
  // Makes a picker; the composition root passes one that makes the Qt window.
  using Factory = std::function<std::unique_ptr<PickerView>(Options)>;

  // The panel's size for `rowCount` rows: up to eight rows of 36 points show
  // at once, further rows scroll.
  static constexpr double groupPickerWidth = 360;
  static constexpr double promptPickerWidth = 480;
  static constexpr double rowHeight = 36;
  static constexpr std::size_t visibleRows = 8;
  static constexpr double groupPickerChrome = 50;    // search field and margins
  static constexpr double promptPickerChrome = 199;  // the same plus the preview
  static constexpr PanelSize groupPickerSize(std::size_t rowCount) {
    return {groupPickerWidth, double(std::min(rowCount, visibleRows)) * rowHeight + groupPickerChrome};
  }
  static constexpr PanelSize promptPickerSize(std::size_t rowCount) {
    return {promptPickerWidth, double(std::min(rowCount, visibleRows)) * rowHeight + promptPickerChrome};
  }

  explicit PickerView(Options options) : options_(std::move(options)) {}

  const std::vector<PickerItem>& items() const { return options_.items; }
  bool showsPreview() const { return options_.showsPreview; }

  // The user chose `item` (a row of items()). The callbacks may replace or
  // destroy this picker, so they run on copies.
  void select(const PickerItem& item) {
    if (!options_.onSelect) return;
    auto onSelect = options_.onSelect;
    onSelect(PickerItem(item));
  }
  // The user pressed Escape.
  void cancel() {
    if (!options_.onCancel) return;
    auto onCancel = options_.onCancel;
    onCancel();
  }

 private:
  Options options_;
};

}  // namespace wf
