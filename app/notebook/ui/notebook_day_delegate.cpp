/*
 * Paints one sidebar row from the roles of NotebookDayListModel and tells the view how tall it is.
 * The badge is placed first, from the right edge, because its width decides how much room the
 * title and key have. sizeHint and paint share the constants below and must change together, or
 * the text and divider no longer fit the row.
 */
#include "app/notebook/ui/notebook_day_delegate.h"

#include <QPainter>

#include "app/notebook/ui/notebook_day_list_model.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/qt_text.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {

namespace {

constexpr int inset = 12;
constexpr int verticalPadding = 6;
constexpr int lineGap = 1;

}  // namespace

NotebookDayDelegate::NotebookDayDelegate(std::function<Theme()> theme, QObject* parent)
    : QStyledItemDelegate(parent), theme_(std::move(theme)) {}

// Measured with the semibold title whatever the day, so today's row is as tall as the others. The
// final 1 is the pixel row of the divider.
QSize NotebookDayDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  const QFontMetrics title(pixelFont(option.font, 12, QFont::DemiBold));
  const QFontMetrics key(pixelFont(option.font, 10));
  return {option.rect.width(), verticalPadding + title.height() + lineGap + key.height() + verticalPadding + 1};
}

void NotebookDayDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // Asked for at each paint, so a changed theme shows at the next repaint.
  const Theme theme = theme_();
  const ColourScheme scheme = FloatingPanel::colourSchemeOf(option.palette);
  const bool today = index.data(NotebookDayListModel::isTodayRole).toBool();
  const QFont titleFont = pixelFont(option.font, 12, today ? QFont::DemiBold : QFont::Normal);
  const QFont small = pixelFont(option.font, 10);
  const QFontMetrics title(titleFont), key(small);
  const QColor secondary = themeColour(theme, Theme::Role::secondaryText, scheme);
  const QRect rect = option.rect;

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QString count = QString::number(index.data(NotebookDayListModel::countRole).toULongLong());
  const QSize badgeSize(key.horizontalAdvance(count) + 12, key.height() + 2);
  // Leaves out the divider's pixel row, so the badge is centred on the content alone.
  const int contentHeight = rect.height() - 1;
  // QRect::right() is the last pixel inside, hence the + 1. In a row 200 wide starting at 0, a
  // badge 18 wide starts at 199 - 12 - 18 + 1 = 170 and leaves 12 pixels free after it.
  const QRect badge(rect.right() - inset - badgeSize.width() + 1, rect.top() + (contentHeight - badgeSize.height()) / 2,
                    badgeSize.width(), badgeSize.height());
  QColor capsule = secondary;
  capsule.setAlphaF(0.12f);
  painter->setPen(Qt::NoPen);
  painter->setBrush(capsule);
  painter->drawRoundedRect(QRectF(badge), badge.height() / 2.0, badge.height() / 2.0);
  painter->setFont(small);
  painter->setPen(secondary);
  painter->drawText(badge, Qt::AlignCenter, count);

  // Keeps 8 pixels clear before the badge: with the badge at 170 the text gets 170 - 8 - 12 = 150.
  // A very narrow row gives 0, not a negative width.
  const int textWidth = std::max(0, badge.left() - 8 - (rect.left() + inset));
  int y = rect.top() + verticalPadding;
  painter->setFont(titleFont);
  painter->setPen(today ? themeColour(theme, Theme::Role::accentText, scheme)
                        : themeColour(theme, Theme::Role::primaryText, scheme));
  painter->drawText(QRect(rect.left() + inset, y, textWidth, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    title.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
  y += title.height() + lineGap;
  painter->setFont(small);
  painter->setPen(secondary);
  painter->drawText(QRect(rect.left() + inset, y, textWidth, key.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(NotebookDayListModel::shownDayKeyRole).toString());
  // bottom() is the last pixel row, the one sizeHint adds for this line.
  painter->fillRect(QRect(rect.left() + inset, rect.bottom(), rect.width() - inset, 1),
                    themeColour(theme, Theme::Role::separator, scheme));
  painter->restore();
}

}  // namespace wf
