/*
 * Measures and paints the lines of the menu list, reading each one from the model by its row. The
 * view takes a line's height from sizeHint and later hands paint a rectangle of that size, so the
 * heights in one and the insets in the other have to change together. Within a row, paint
 * generally works from both ends: trailing items move `right` inward, leading items move `x`
 * onward, and the title gets the space between, cut if it is too long.
 */
#include "app/menu/ui/menu_line_delegate.h"

#include <QFontMetricsF>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"
#include "app/menu/shortcut_row_widths.h"
#include "app/menu/ui/key_cap.h"

namespace wf {

namespace {

using Kind = MenuLine::Kind;
using Role = Theme::Role;

constexpr qreal rowPadding = 8;
// A line of one row: a shortcut, a note, an action.
constexpr int rowHeight = 26;
constexpr qreal headerTracking = 0.6;

// What the drawing helpers share during one paint call. It holds references to the painter and the
// style, so it must not outlive that call.
struct Painter {
  QPainter& painter;
  const MenuLineDelegate::Style& style;
  qreal ratio;

  QColor colour(Role role) const { return themeColour(style.theme, role, style.scheme); }

  // Draws `value` left-aligned in `area` on one line, cut at the tail (or
  // where `cut` says); gives the width used.
  qreal drawText(const QRectF& area, const QString& value, const QFont& font, Role role,
                 Qt::Alignment alignment = Qt::AlignLeft, Qt::TextElideMode cut = Qt::ElideRight) const {
    painter.setFont(font);
    painter.setPen(colour(role));
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(value, cut, area.width());
    painter.drawText(area, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // Measures the text as cut, not as given, so a caller can place the next item directly after
    // what is visible.
    return metrics.horizontalAdvance(shown);
  }

  // The symbol centred in a box `box` wide at `x`, vertically centred in
  // `row`; gives the box's right edge.
  qreal drawSymbol(const std::string& name, qreal points, Role role, qreal x, qreal box, const QRectF& row) const {
    const QPixmap pixmap = SystemSymbol::pixmap(name, points, colour(role), ratio);
    // A symbol without a picture draws nothing, yet its box still counts, so the text beside it
    // stays in its column. The picture is centred by its point size: 14 points in a box of 16
    // starts 1 in from `x`.
    if (!pixmap.isNull())
      painter.drawPixmap(QPointF(x + (box - points) / 2, row.center().y() - points / 2), pixmap);
    return x + box;
  }
};

QFont headerFont() {
  QFont font = systemFont(11, QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, headerTracking);
  return font;
}

// Times line up: the desktop's sans fonts draw digits at one width.
QFont digitsFont(qreal points) { return systemFont(points); }

// Filling a path leaves the painter's pen and brush as they were.
void fillRounded(QPainter& painter, const QRectF& area, qreal radius, const QColor& colour) {
  QPainterPath shape;
  shape.addRoundedRect(area, radius, radius);
  painter.fillPath(shape, colour);
}

// The calendar access row's help: under the title, in the secondary
// colour, wrapped in the room right of the symbol.
QFont accessHelpFont() { return systemFont(12); }
constexpr qreal accessTitleHeight = rowHeight;
constexpr qreal accessHelpIndent = 16 + 8;  // the symbol's box and the gap after it
constexpr qreal accessHelpBottom = 6;

qreal accessHelpWidth(qreal lineWidth) { return std::max<qreal>(0, lineWidth - 2 * rowPadding - accessHelpIndent); }

qreal accessHelpHeight(const QString& help, qreal width) {
  // The huge height leaves the text free to grow downward, so the width alone decides where it
  // wraps.
  return QFontMetricsF(accessHelpFont()).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, help).height();
}

}  // namespace

// The calendar access row with help text is the one line whose height depends on its content;
// without help it falls to the default. Its wrapping width comes from the style, and paint uses
// that same width, so the text breaks in the same places when measured and when drawn. Rounding up
// keeps the last line whole: help 30.4 high gives 26 + 30.4 + 6 = 62.4, so 63.
int MenuLineDelegate::height(const MenuLine& line) const {
  if (line.kind == Kind::calendarAccessRow && !line.detail.empty())
    return int(std::ceil(accessTitleHeight +
                         accessHelpHeight(QString::fromStdString(line.detail), accessHelpWidth(style_.lineWidth)) +
                         accessHelpBottom));
  switch (line.kind) {
    case Kind::separator: return 13;  // 4 below the section before, 4 + hairline + 4
    case Kind::collapsedHeader: return 30;
    // Paint takes 4 off the top and 8 off the bottom, which leaves a band 22 high; the collapsed
    // header loses just the 4 at the top and keeps 26.
    case Kind::expandedHeader: return 34;
    case Kind::nextMeetingCard: return 50;
    case Kind::moreNotes: return 18;
    case Kind::notebookEmptyState: return 46;
    default: return rowHeight;
  }
}

QSize MenuLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return {option.rect.width(), height(model_.line(index.row()))};
}

void MenuLineDelegate::paint(QPainter* qp, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const MenuLine& line = model_.line(index.row());
  QPainter& painter = *qp;
  // The pen, font and clip set below last until the matching restore. Without the pair, the
  // meeting card's clip would carry over to whatever is painted next.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const Painter p{painter, style_, painter.device() ? painter.device()->devicePixelRatioF() : 1.0};
  QRectF row = option.rect;
  // A selected line is highlighted only if a click on it does something.
  const bool current = (option.state & QStyle::State_Selected) && line.click != MenuLine::Click::none;

  switch (line.kind) {
    case Kind::separator: {
      // One device pixel at any scale: at a ratio of 2 it is 0.5 units high.
      const qreal hairline = 1.0 / p.ratio;
      painter.fillRect(QRectF(row.left() + rowPadding, row.top() + 8, row.width() - 2 * rowPadding, hairline),
                       p.colour(Role::separator));
      break;
    }
    case Kind::collapsedHeader:
    case Kind::expandedHeader: {
      const bool collapsed = line.kind == Kind::collapsedHeader;
      QRectF area = collapsed ? row.adjusted(0, 4, 0, 0) : row.adjusted(0, 4, 0, -8);
      if (current) fillRounded(painter, area, 8, p.colour(Role::fill));
      area = area.adjusted(rowPadding, 0, -rowPadding, 0);
      // Marks where the free space ends. Each trailing item moves it left by its own width and a
      // gap of 6, so the symbol has to be placed before the count, and the title last.
      qreal right = area.right();
      if (line.symbolName) {
        right -= 12;
        p.drawSymbol(*line.symbolName, 11, Role::secondaryText, right, 12, area);
        right -= 6;
      }
      if (collapsed) {
        const QFont countFont = systemFont(12);
        const QString count = QString::number(line.count);
        const qreal width = QFontMetricsF(countFont).horizontalAdvance(count);
        p.drawText(QRectF(right - width, area.top(), width, area.height()), count, countFont, Role::secondaryText);
        right -= width + 6;
      }
      p.drawText(QRectF(area.left(), area.top(), right - area.left(), area.height()), QString::fromStdString(line.title), headerFont(),
                 Role::secondaryText);
      break;
    }
    case Kind::shortcutRow:
    case Kind::promptRow:
    case Kind::meetingRow:
    case Kind::calendarAccessRow:
    case Kind::notebookRow:
    case Kind::viewFullNotebook: {
      if (current) fillRounded(painter, row, 8, p.colour(Role::fill));
      QRectF area = row.adjusted(rowPadding, 0, -rowPadding, 0);
      qreal x = area.left();
      qreal right = area.right();
      const QFont body = systemFont(13);
      // The trailing text and symbol first, so the title takes what is left.
      if (line.kind == Kind::promptRow || line.kind == Kind::notebookRow) {
        QFont font = line.kind == Kind::notebookRow ? digitsFont(12) : systemFont(12);
        Role role = Role::secondaryText;
        QString detail = QString::fromStdString(line.detail);
        if (line.kind == Kind::notebookRow && line.isCopied) {
          font = systemFont(12, QFont::Medium);
          role = Role::success;
          detail = QStringLiteral("Copied");
        }
        // A long detail gets at most half the row, so the title keeps some room: in a row 300 wide
        // the area is 284 and the detail stops at 142. The width is measured after the swap to
        // "Copied", since that text has its own font.
        const qreal width = std::min(QFontMetricsF(font).horizontalAdvance(detail), area.width() / 2);
        p.drawText(QRectF(right - width, area.top(), width, area.height()), detail, font, role, Qt::AlignRight);
        right -= width + 6;
      }
      if (line.kind == Kind::meetingRow && line.symbolName) {
        right -= 14;
        p.drawSymbol(*line.symbolName, 12, Role::secondaryText, right, 14, area);
        right -= 6;
      }
      // Draws what stands before the title and leaves `x` where the title starts. The title itself
      // is drawn once, after this switch, for all these kinds.
      switch (line.kind) {
        case Kind::shortcutRow: {
          const QSizeF cap = keyCapSize(QString::fromStdString(line.key));
          paintKeyCap(painter, QPointF(x, area.center().y() - cap.height() / 2), QString::fromStdString(line.key),
                      p.colour(Role::accentText), p.colour(Role::separator));
          // Moves on by the shared column width, not this cap's own, so titles line up under one
          // another whatever the keys are.
          x += style_.keyColumnWidth + 6;
          // The title is what a person picks the row by: it keeps its
          // width and the detail takes the rest.
          const QString title = QString::fromStdString(line.title);
          const QString detail = QString::fromStdString(line.detail);
          const QFont detailFont = systemFont(12);
          const ShortcutRowWidths widths =
              ShortcutRowWidths::titleFirst(right - x, QFontMetricsF(body).horizontalAdvance(title),
                                            QFontMetricsF(detailFont).horizontalAdvance(detail), 6);
          // A key combination too long for its room keeps the key it ends
          // with in sight: "Ctrl+Alt…Super+Space".
          if (widths.detail > 0)
            p.drawText(QRectF(right - widths.detail, area.top(), widths.detail, area.height()), detail, detailFont,
                       Role::secondaryText, Qt::AlignRight, Qt::ElideMiddle);
          // Ends the title at the width it was granted, which is where the shared drawing below
          // cuts it.
          right = x + widths.title;
          break;
        }
        case Kind::promptRow: x = p.drawSymbol("doc.text", 14, Role::primaryText, x, 18, area) + 8; break;
        case Kind::meetingRow: {
          const QFont font = digitsFont(13);
          // Times narrower than 40 still take 40, so their titles share a left edge. A time 35
          // wide puts the title at `x` + 48, one 52 wide at `x` + 60.
          const qreal width = std::max<qreal>(40, QFontMetricsF(font).horizontalAdvance(QString::fromStdString(line.detail)));
          p.drawText(QRectF(x, area.top(), width, area.height()), QString::fromStdString(line.detail), font, Role::secondaryText);
          x += width + 8;
          break;
        }
        case Kind::calendarAccessRow:
          if (!line.detail.empty()) {
            // The title and its symbol keep the first line's height.
            const QRectF help(x + accessHelpIndent, area.top() + accessTitleHeight,
                              accessHelpWidth(style_.lineWidth), area.height() - accessTitleHeight - accessHelpBottom);
            painter.setFont(accessHelpFont());
            painter.setPen(p.colour(Role::secondaryText));
            painter.drawText(help, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(line.detail));
            area.setHeight(accessTitleHeight);
          }
          [[fallthrough]];
        case Kind::viewFullNotebook:
          // The box of 16 and gap of 8 add up to accessHelpIndent, so the access row's title and
          // its help start at the same left edge. Change them together.
          x = p.drawSymbol(line.symbolName.value_or("calendar"), 14, Role::primaryText, x, 16, area) + 8;
          break;
        case Kind::notebookRow:
          if (line.symbolName) x = p.drawSymbol(*line.symbolName, 10, Role::accentText, x, 10, area) + 6;
          break;
        default: break;
      }
      // In a very narrow row the trailing items can reach past the leading ones; the title then
      // gets a width of 0, not a negative one.
      p.drawText(QRectF(x, area.top(), std::max<qreal>(0, right - x), area.height()), QString::fromStdString(line.title), body,
                 Role::primaryText);
      break;
    }
    case Kind::nextMeetingCard: {
      const QRectF card = row.adjusted(0, 2, 0, -2);
      QPainterPath shape;
      shape.addRoundedRect(card, 8, 8);
      // The clip gives the square-cornered bar at the left the card's rounded corners. It stays on
      // for the texts too, until the restore at the end.
      painter.setClipPath(shape);
      painter.fillRect(card, p.colour(Role::fill));
      painter.fillRect(QRectF(card.left(), card.top(), 4, card.height()), p.colour(Role::shell));
      // The 12 on the left is the bar's 4 and a gap of 8.
      const QRectF area = card.adjusted(12, 6, -8, -6);
      const QFont countdownFont = systemFont(13, QFont::DemiBold);
      const qreal countdownWidth = QFontMetricsF(countdownFont).horizontalAdvance(QString::fromStdString(line.countdown));
      // The countdown takes its full width with no upper limit; both text lines on the left are
      // cut to what remains after it and the symbol.
      qreal right = area.right() - countdownWidth;
      p.drawText(QRectF(right, area.top(), countdownWidth, area.height()), QString::fromStdString(line.countdown), countdownFont,
                 Role::accentText, Qt::AlignRight);
      right -= 8;
      if (line.symbolName) {
        right -= 14;
        p.drawSymbol(*line.symbolName, 12, Role::secondaryText, right, 14, area);
        right -= 8;
      }
      // With the card line's height of 50 the area is 34 high: the title gets the upper 17, and
      // the detail starts 19 down and gets 15.
      const qreal half = area.height() / 2;
      p.drawText(QRectF(area.left(), area.top(), right - area.left(), half), QString::fromStdString(line.title),
                 systemFont(13, QFont::Medium), Role::primaryText);
      p.drawText(QRectF(area.left(), area.top() + half + 2, right - area.left(), half - 2), QString::fromStdString(line.detail),
                 digitsFont(12), Role::secondaryText);
      break;
    }
    case Kind::noMoreMeetings:
      p.drawText(row.adjusted(rowPadding, 0, -rowPadding, 0), QString::fromStdString(line.title), systemFont(13), Role::secondaryText);
      break;
    case Kind::moreNotes:
      p.drawText(row.adjusted(rowPadding, 0, -rowPadding, 0), QString::fromStdString(line.title), systemFont(12), Role::secondaryText);
      break;
    case Kind::notebookEmptyState: {
      const QRectF area = row.adjusted(rowPadding, 4, -rowPadding, -4);
      const QFont body = systemFont(13);
      // Two equal lines with 2 between them: a line height of 46 leaves 38 inside the padding, so
      // each gets 18.
      const qreal half = (area.height() - 2) / 2;
      p.drawText(QRectF(area.left(), area.top(), area.width(), half), QString::fromStdString(line.title), body, Role::secondaryText);
      const QRectF second(area.left(), area.top() + half + 2, area.width(), half);
      qreal x = second.left();
      // The sentence is laid out piece by piece around the key cap, each piece starting 4 after
      // the measured end of the one before, so it holds together when the font's widths change.
      x += p.drawText(QRectF(x, second.top(), second.width(), half), QStringLiteral("Use"), body, Role::secondaryText) + 4;
      const QSizeF cap = keyCapSize(vetchKeyLabel);
      paintKeyCap(painter, QPointF(x, second.center().y() - cap.height() / 2), vetchKeyLabel,
                  p.colour(Role::accentText), p.colour(Role::accentText));
      x += cap.width() + 4;
      p.drawText(QRectF(x, second.top(), second.right() - x, half), QStringLiteral("S to save a selection."), body,
                 Role::secondaryText);
      break;
    }
  }
  painter.restore();
}

}  // namespace wf
