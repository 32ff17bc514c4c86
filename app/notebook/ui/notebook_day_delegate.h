#pragma once
// Draws a day of the notebook window's sidebar, 12 points from its sides
// and 6 from top and bottom: the day's title (12 points; semibold in the
// accent text colour for today, regular in the primary colour otherwise)
// over its key (10 points, secondary), and at the far end the number of its
// entries (10 points, secondary) in a capsule of the secondary colour at
// 12 %; under it a divider that starts 12 points in.
#include <QStyledItemDelegate>
#include <functional>

#include "app/caret/theme.h"

namespace wf {

class NotebookDayDelegate final : public QStyledItemDelegate {
 public:
  explicit NotebookDayDelegate(std::function<Theme()> theme, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<Theme()> theme_;
};

}  // namespace wf
