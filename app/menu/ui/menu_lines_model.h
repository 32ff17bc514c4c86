#pragma once
// The lines of the menu's sections as a list model: the title as the
// display text, the rest through the roles below. Lines that do nothing
// when clicked are not enabled, so the keyboard passes over them.
#include <QAbstractListModel>
#include <vector>

#include "app/menu/menu_line.h"

namespace wf {

class MenuLinesModel final : public QAbstractListModel {
 public:
  enum Role {
    detailRole = Qt::UserRole + 1,
    keyRole,
    countRole,
    symbolRole,
    // Whether a notebook row shows "Copied".
    copiedRole,
    sectionRole,
  };

  using QAbstractListModel::QAbstractListModel;

  void setLines(std::vector<MenuLine> lines);
  const std::vector<MenuLine>& lines() const { return lines_; }
  const MenuLine& line(int row) const { return lines_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<MenuLine> lines_;
};

}  // namespace wf
