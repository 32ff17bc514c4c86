#include "app/picker/ui/picker_item_model.h"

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
    case Qt::DisplayRole: return QString::fromStdString(item.label);
    case subtitleRole: return item.subtitle ? QString::fromStdString(*item.subtitle) : QString();
    default: return {};
  }
}

}  // namespace wf
