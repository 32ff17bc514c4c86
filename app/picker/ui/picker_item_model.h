#pragma once
// The picker's listed rows for its table: the label as the display text,
// the subtitle (empty when absent) under subtitleRole, each as far as one
// line shows it (lineText).
#include <QAbstractListModel>
#include <vector>

#include "app/picker/picker_item.h"

namespace wf {

class PickerItemModel final : public QAbstractListModel {
 public:
  static constexpr int subtitleRole = Qt::UserRole + 1;

  explicit PickerItemModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  void setItems(std::vector<PickerItem> items);
  const std::vector<PickerItem>& items() const { return items_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<PickerItem> items_;
};

}  // namespace wf
