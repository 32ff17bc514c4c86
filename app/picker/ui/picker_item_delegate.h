#pragma once
// Draws a picker row, 36 points tall: the label (13 points, primary text)
// and under it, 1 point apart, the subtitle (11 points, secondary text),
// both on one line cut with an ellipsis, 12 points in from either side and
// centred down the row; a row without a subtitle shows its label alone,
// centred. The selected row is drawn on the accent colour with both texts
// in the colour for text on it, whether or not the panel has the focus.
// Colours are the iris theme's fixed roles, so the caret colour does not
// change the picker.
#include <QStyledItemDelegate>

namespace wf {

class PickerItemDelegate final : public QStyledItemDelegate {
 public:
  static constexpr int rowHeight = 36;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace wf
