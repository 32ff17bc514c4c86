#include "app/picker/ui/picker_item_model.h"

#include "app/picker/ui/qt_text.h"
#include "platform/base/text.h"

namespace wf {

void PickerItemModel::setItems(std::vector<PickerItem> items) {
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
}

int PickerItemModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant PickerItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PickerItem& item = items_[static_cast<std::size_t>(index.row())];
  switch (role) {
    // A row shows one line of each: a description of megabytes is measured
    // and elided as far as a line shows it, not whole.
    case Qt::DisplayRole: return qtString(lineText(item.label));
    case subtitleRole: return item.subtitle ? qtString(lineText(*item.subtitle)) : QString();
    default: return {};
  }
}

}  // namespace wf
