/*
 * Paints one row of the picker's list from the two texts its model supplies. Line breaks are
 * flattened first, then both lines are measured in their own fonts, centred as one block and
 * elided to the width left between the insets. Colours come from the palette of the widget being
 * painted, so a change of scheme needs no state here.
 */
#include "app/picker/ui/picker_item_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/picker/ui/picker_item_model.h"
#include "app/picker/ui/qt_text.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {

namespace {

constexpr int inset = 12;
constexpr int lineGap = 1;

// A label shows one line: line breaks read as spaces.
QString oneLine(QString text) {
  for (QChar& c : text)
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
  return text;
}

}  // namespace

QSize PickerItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), rowHeight};
}

void PickerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  // Without a widget in the option the parent stands in, so the delegate must then have been
  // created with a widget as its parent, as PickerWindow does.
  const QWidget& widget = option.widget ? *option.widget : *static_cast<const QWidget*>(parent());
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QString title = oneLine(index.data(Qt::DisplayRole).toString());
  const QString detail = oneLine(index.data(PickerItemModel::subtitleRole).toString());

  painter->save();
  // The selected row in the application's accent, whether or not the
  // panel's application is active.
  if (selected) painter->fillRect(option.rect, accentColour(widget.palette()));
  const QColor titleColour =
      selected ? onAccentColour(widget.palette()) : themeColour(fixedTheme(), Theme::Role::primaryText, widget);
  const QColor detailColour =
      selected ? onAccentColour(widget.palette()) : themeColour(fixedTheme(), Theme::Role::secondaryText, widget);

  const QFont titleFont = pixelFont(option.font, 13);
  const QFont detailFont = pixelFont(option.font, 11);
  const QFontMetrics titleMetrics(titleFont);
  const QFontMetrics detailMetrics(detailFont);
  // A row narrower than the two insets, 24 pixels, gets a width of 0 rather than a negative one.
  const int width = std::max(0, option.rect.width() - 2 * inset);
  const int height = titleMetrics.height() + (detail.isEmpty() ? 0 : lineGap + detailMetrics.height());
  int y = option.rect.top() + (option.rect.height() - height) / 2;

  painter->setFont(titleFont);
  painter->setPen(titleColour);
  painter->drawText(QRect(option.rect.left() + inset, y, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    titleMetrics.elidedText(title, Qt::ElideRight, width));
  if (!detail.isEmpty()) {
    y += titleMetrics.height() + lineGap;
    painter->setFont(detailFont);
    painter->setPen(detailColour);
    painter->drawText(QRect(option.rect.left() + inset, y, width, detailMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(detail, Qt::ElideRight, width));
  }
  painter->restore();
}

}  // namespace wf
