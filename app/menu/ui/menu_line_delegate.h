#pragma once
// Draws each kind of menu line in its layout (fonts in points, colours by
// theme role) and gives its height. A clickable line is highlighted in the
// theme's fill colour while it is the current one, which follows the
// pointer and the arrow keys alike.
#include <QStyledItemDelegate>

#include "app/caret/app_appearance.h"
#include "app/caret/theme.h"
#include "app/menu/ui/menu_lines_model.h"

namespace wf {

class MenuLineDelegate final : public QStyledItemDelegate {
 public:
  struct Style {
    Theme theme;
    ColourScheme scheme = ColourScheme::light;
    // The key column every shortcut row shares.
    qreal keyColumnWidth = 16;
    // The width lines are laid out in: the menu's width inside its margins.
    qreal lineWidth = 308;
  };

  MenuLineDelegate(const MenuLinesModel& model, QObject* parent = nullptr)
      : QStyledItemDelegate(parent), model_(model) {}

  void setStyle(const Style& style) { style_ = style; }
  const Style& style() const { return style_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The height of the line: one per kind, but for the calendar access row
  // with help under its title, which grows with the help's lines.
  int height(const MenuLine& line) const;

 private:
  const MenuLinesModel& model_;
  Style style_;
};

}  // namespace wf
