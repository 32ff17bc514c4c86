#pragma once
// The scrolling part of the menu: the sections' lines in a list exactly as
// tall as its content up to a cap, scrolling (with a scroll bar) only when
// the content is taller. The current line follows the pointer and the
// arrow keys; a click or Return activates it. Over a line that takes no
// click, or once the pointer has left the list (for the header, the footer
// or another window), no line is current; nor when the menu shows again.
#include <QListView>
#include <functional>
#include <optional>

#include "app/menu/ui/menu_line_delegate.h"
#include "app/menu/ui/menu_lines_model.h"

namespace wf {

class MenuSectionsView final : public QListView {
 public:
  MenuSectionsView(std::function<void(const MenuLine&)> activate, QWidget* parent = nullptr);

  MenuLinesModel& linesModel() { return model_; }
  MenuLineDelegate& delegate() { return delegate_; }

  // The content's height, every line at its own height.
  int contentHeight() const;
  // Takes min(cap, content height); no cap: the content height.
  void setCap(std::optional<int> cap);

  // As a click on the line at `row`.
  void activateRow(int row);

  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void clearCurrent();

  std::function<void(const MenuLine&)> activate_;
  MenuLinesModel model_;
  MenuLineDelegate delegate_;
  std::optional<int> cap_;
};

}  // namespace wf
