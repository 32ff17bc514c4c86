#pragma once
// The keyboard picker on screen: a search field over the rows and, for
// prompts, a read-only preview of the selected prompt's body. Typing
// filters (filterPickerItems) and selects the first row again; Up and Down
// move the selection; Return, a click or Control and a digit 1-9 choose;
// Escape cancels. The search field keeps the keyboard throughout: the rows
// never take the focus. The picker never closes itself: its callbacks do.
//
// The panel's layout: the search field 10 points from the top and the
// sides, the rows 8 points under it across the whole width, 6 points from
// the bottom; with the preview, a separator line under the rows and the
// 150-point preview 4 points from the sides and the bottom. The rows and
// the chrome make PickerView's panel sizes.
//
// Main thread only.
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QWidget>
#include <optional>

#include "app/picker/picker_view.h"
#include "app/picker/ui/picker_item_delegate.h"
#include "app/picker/ui/picker_item_model.h"

namespace wf {

class PickerWindow final : public QWidget, public PickerView {
 public:
  static constexpr int searchFieldHeight = 26;
  static constexpr int previewHeight = 150;

  explicit PickerWindow(PickerView::Options options, QWidget* parent = nullptr);

  QLineEdit& searchField() { return searchField_; }
  QListView& table() { return table_; }
  // The preview pane; null when the picker shows none.
  QTextEdit* preview() { return showsPreview() ? &preview_ : nullptr; }

  // The rows listed now, in order.
  const std::vector<PickerItem>& filteredItems() const { return model_.items(); }
  std::optional<std::size_t> selectedRow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void filter();
  void selectRow(std::optional<std::size_t> row);
  void move(int step);
  // Chooses a listed row; nothing when there is none at `row`.
  void choose(std::optional<std::size_t> row);
  void updatePreview();
  void applyColours();
  // Control and a digit 1-9 (no other modifier); true when it was one.
  bool handleQuickSelect(const QKeyEvent& event);

  QLineEdit searchField_;
  QListView table_;
  QFrame separator_;
  QTextEdit preview_;
  PickerItemModel model_;
  PickerItemDelegate delegate_;
};

}  // namespace wf
