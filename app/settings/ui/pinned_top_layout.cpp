/*
 * Stacks two items, measuring the first at the given width and handing the rest to the second. The
 * size hint and the placement share topHeight, so both agree on the first item's height.
 */
#include "app/settings/ui/pinned_top_layout.h"

namespace wf {

PinnedTopLayout::PinnedTopLayout(int spacing, int minFill, QWidget* parent)
    : QLayout(parent), spacing_(spacing), minFill_(minFill) {
  setContentsMargins(0, 0, 0, 0);
}

PinnedTopLayout::~PinnedTopLayout() {
  // The layout owns its items until takeAt hands one to the caller.
  for (QLayoutItem* item : items_) delete item;
}

void PinnedTopLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* PinnedTopLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* PinnedTopLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

int PinnedTopLayout::topHeight(int width) const {
  if (items_.empty()) return 0;
  QLayoutItem* top = items_.front();
  // Wrapped text grows taller as it narrows, so its height is asked for at this width.
  return top->hasHeightForWidth() && width > 0 ? top->heightForWidth(width) : top->sizeHint().height();
}

QSize PinnedTopLayout::sizeHint() const {
  const int width = items_.empty() ? 0 : items_.front()->sizeHint().width();
  return {width, topHeight(width) + spacing_ + minFill_};
}

void PinnedTopLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  if (items_.size() != 2) return;
  const int h0 = topHeight(rect.width());
  items_[0]->setGeometry(QRect(rect.x(), rect.y(), rect.width(), h0));
  const int y1 = rect.y() + h0 + spacing_;
  // QRect's bottom is its last row, hence the + 1. With height 100, a top of 30, spacing 10 and
  // minFill 80, y1 is 40 and 60 remain, so the item gets 80 and ends at 120.
  items_[1]->setGeometry(QRect(rect.x(), y1, rect.width(), std::max(minFill_, rect.bottom() + 1 - y1)));
}

}  // namespace wf
