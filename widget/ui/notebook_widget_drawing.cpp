#include "widget/ui/notebook_widget_drawing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace wf {

namespace {

using Content = NotebookWidgetContent;
using Style = Content::TextStyle;

// The margins desktop widgets keep around everything but the background.
constexpr double contentMargin = 16;
// Between the header and the body.
constexpr double stackSpacing = 6;
// The horizontal inset of the header, the rows and the empty state.
constexpr double sideInset = 6;
constexpr double headerSpacing = 6;
// The least room the header's and a row's spacer leave.
constexpr double spacerMinimum = 4;
constexpr double emptySpacing = 2;
constexpr double rowSpacing = 2;
constexpr double rowVerticalInset = 3;
constexpr double rowLineSpacing = 1;
constexpr double cardSpacing = 3;
constexpr double cardInset = 6;
constexpr double cornerRadius = 8;

QFont fontFor(const Style& style) {
  QFont font = QFontDatabase::systemFont(style.monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  if (style.monospaced) font.setStyleHint(QFont::Monospace);
  font.setPixelSize(style.size);
  switch (style.weight) {
    case Style::Weight::regular: font.setWeight(QFont::Normal); break;
    case Style::Weight::medium: font.setWeight(QFont::Medium); break;
    case Style::Weight::semibold: font.setWeight(QFont::DemiBold); break;
    case Style::Weight::bold: font.setWeight(QFont::Bold); break;
  }
  // Digits of the system font are already of equal width; Qt offers no
  // switch for the font feature that would ask for them.
  return font;
}

// One text broken into the lines it shows in `width`: at most `lineLimit`
// (0: any number) and no more than fit in `maxHeight`; the last allowed
// line is elided when text is left over.
NotebookWidgetDrawing::PlacedText measure(const Content::Text& text, const NotebookWidgetDrawing::Colours& colours,
                                          double width, double maxHeight = 1e9) {
  NotebookWidgetDrawing::PlacedText placed;
  placed.source = QString::fromStdString(text.string);
  placed.font = fontFor(text.style);
  placed.colour = colours(text.style.role);
  QFontMetricsF metrics(placed.font);
  placed.lineHeight = metrics.lineSpacing();
  int fitting = static_cast<int>(std::floor((maxHeight + 0.001) / placed.lineHeight));
  int limit = text.lineLimit > 0 ? std::min(text.lineLimit, fitting) : fitting;
  if (limit <= 0 || width <= 0) return placed;

  // Line breaks shown verbatim (an application's name may hold them) end
  // a line; a tab shows as a space, so that what is measured for eliding
  // is what is drawn.
  QString string = placed.source;
  string.replace(QChar('\t'), QChar(' '));
  string.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
  for (QChar breakCharacter : {QChar('\n'), QChar('\r'), QChar('\v'), QChar('\f'), QChar(0x85), QChar(0x2029)})
    string.replace(breakCharacter, QChar(QChar::LineSeparator));

  QTextLayout layout(string, placed.font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double widest = 0;
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    const bool last = placed.lines.size() + 1 == limit;
    QString shown;
    if (last) {
      QString rest = string.mid(line.textStart());
      rest.replace(QChar(QChar::LineSeparator), QChar(' '));
      shown = metrics.elidedText(rest, Qt::ElideRight, width);
    } else {
      shown = string.mid(line.textStart(), line.textLength());
      while (shown.endsWith(QChar(QChar::LineSeparator))) shown.chop(1);
    }
    widest = std::max(widest, metrics.horizontalAdvance(shown));
    placed.lines << shown;
    if (last) break;
  }
  layout.endLayout();
  // An empty text still takes its line.
  if (placed.lines.isEmpty()) placed.lines << QString();
  placed.frame = QRectF(0, 0, std::min(widest, width), placed.lineHeight * placed.lines.size());
  return placed;
}

double ascentOf(const NotebookWidgetDrawing::PlacedText& text) { return QFontMetricsF(text.font).ascent(); }

}  // namespace

NotebookWidgetDrawing NotebookWidgetDrawing::layOut(const NotebookWidgetContent& content, const Colours& colours,
                                                    QSize size) {
  NotebookWidgetDrawing drawing;
  drawing.size_ = size;
  drawing.background_ = colours(Theme::Role::background);
  const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(contentMargin, contentMargin, -contentMargin,
                                                                     -contentMargin);
  auto place = [&](PlacedText text, double x, double y) {
    text.frame.moveTopLeft(QPointF(x, y));
    drawing.texts_.push_back(std::move(text));
  };

  // The header: face, title, then the date pushed to the trailing edge.
  double headerBottom = area.top();
  {
    const double left = area.left() + sideInset;
    const double right = area.right() - sideInset;
    PlacedText face = measure(content.header.face, colours, right - left);
    double x = left + face.frame.width() + headerSpacing;
    std::optional<PlacedText> title;
    if (content.header.title) {
      title = measure(*content.header.title, colours, std::max(0.0, right - x));
      x += title->frame.width() + headerSpacing;
    }
    PlacedText date = measure(content.header.date, colours, std::max(0.0, right - x - spacerMinimum - headerSpacing));
    double height = std::max({face.frame.height(), title ? title->frame.height() : 0.0, date.frame.height()});
    auto centred = [&](const PlacedText& text) { return area.top() + (height - text.frame.height()) / 2; };
    double dateTop = centred(date);
    double faceTop = centred(face);
    double dateLeft = right - date.frame.width();
    place(std::move(face), left, faceTop);
    if (title) {
      double titleTop = centred(*title);
      place(std::move(*title), left + drawing.texts_.back().frame.width() + headerSpacing, titleTop);
    }
    place(std::move(date), dateLeft, dateTop);
    headerBottom = area.top() + height;
  }

  const QRectF body(QPointF(area.left(), headerBottom + stackSpacing), area.bottomRight());
  switch (content.body) {
    case Content::Body::emptyState: {
      const double width = body.width() - 2 * sideInset;
      PlacedText title = measure(content.emptyTitle, colours, width);
      PlacedText hint = measure(content.emptyHint, colours, width);
      double total = title.frame.height() + emptySpacing + hint.frame.height();
      double top = body.top() + std::max(0.0, (body.height() - total) / 2);
      double hintTop = top + title.frame.height() + emptySpacing;
      place(std::move(title), body.left() + sideInset, top);
      place(std::move(hint), body.left() + sideInset, hintTop);
      break;
    }
    case Content::Body::entryCard: {
      const Content::Entry& entry = content.entries.front();
      if (entry.highlighted)
        drawing.fills_.push_back(Fill{body, colours(Theme::Role::fill), cornerRadius});
      const QRectF inner = body.adjusted(cardInset, cardInset, -cardInset, -cardInset);
      PlacedText time = measure(entry.time, colours, inner.width());
      const double timeTop = inner.bottom() - time.frame.height();
      // The two texts share what the time label leaves above it.
      double room = timeTop - cardSpacing - inner.top();
      PlacedText primary = measure(entry.primary, colours, inner.width(), room);
      double y = inner.top();
      double below = y + primary.frame.height() + cardSpacing;
      place(std::move(primary), inner.left(), y);
      if (entry.secondary) {
        PlacedText secondary = measure(*entry.secondary, colours, inner.width(), timeTop - cardSpacing - below);
        if (!secondary.lines.isEmpty()) place(std::move(secondary), inner.left(), below);
      }
      place(std::move(time), inner.left(), timeTop);
      break;
    }
    case Content::Body::list: {
      double top = body.top();
      const double left = body.left() + sideInset;
      const double width = body.width() - 2 * sideInset;
      for (const Content::Entry& entry : content.entries) {
        PlacedText time = measure(entry.time, colours, width);
        PlacedText primary = measure(entry.primary, colours,
                                     std::max(0.0, width - time.frame.width() - 2 * headerSpacing - spacerMinimum));
        std::optional<PlacedText> secondary;
        if (entry.secondary) secondary = measure(*entry.secondary, colours, width);
        // The first line's texts share their first baseline.
        const double innerTop = top + rowVerticalInset;
        const double baseline = innerTop + std::max(ascentOf(primary), ascentOf(time));
        const double primaryTop = baseline - ascentOf(primary);
        const double timeTop = baseline - ascentOf(time);
        double bottom = std::max(primaryTop + primary.frame.height(), timeTop + time.frame.height());
        const double secondaryTop = bottom + rowLineSpacing;
        if (secondary) bottom = secondaryTop + secondary->frame.height();
        const double rowBottom = bottom + rowVerticalInset;
        if (rowBottom > body.bottom() + 0.001) break;  // only whole rows are shown
        if (entry.highlighted)
          drawing.fills_.push_back(Fill{QRectF(body.left(), top, body.width(), rowBottom - top),
                                        colours(Theme::Role::fill), cornerRadius});
        place(std::move(primary), left, primaryTop);
        place(std::move(time), left + width - time.frame.width(), timeTop);
        if (secondary) place(std::move(*secondary), left, secondaryTop);
        top = rowBottom + rowSpacing;
      }
      break;
    }
  }
  return drawing;
}

NotebookWidgetDrawing NotebookWidgetDrawing::of(const NotebookTimelineEntry& entry, WidgetFamily family,
                                                WidgetColorScheme scheme, const Calendar& calendar,
                                                const Locale& locale) {
  auto content = NotebookWidgetContent::make(entry, family, calendar, locale);
  WidgetSize size = widgetSize(family);
  return layOut(
      content,
      [&](Theme::Role role) {
        RgbColour rgb = entry.colour(role, scheme);
        return QColor(int(redByte(rgb)), int(greenByte(rgb)), int(blueByte(rgb)));
      },
      QSize(size.width, size.height));
}

void NotebookWidgetDrawing::paint(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), background_);
  painter.setPen(Qt::NoPen);
  for (const Fill& fill : fills_) {
    painter.setBrush(fill.colour);
    painter.drawRoundedRect(fill.frame, fill.radius, fill.radius);
  }
  for (const PlacedText& text : texts_) {
    painter.setFont(text.font);
    painter.setPen(text.colour);
    double y = text.frame.top();
    for (const QString& line : text.lines) {
      // Right-to-left lines keep to the right of the text's frame.
      painter.drawText(QRectF(text.frame.left(), y, text.frame.width(), text.lineHeight),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, line);
      y += text.lineHeight;
    }
  }
  painter.restore();
}

QImage NotebookWidgetDrawing::image() const {
  QImage image(size_, QImage::Format_RGB32);
  image.fill(background_);
  QPainter painter(&image);
  paint(painter);
  return image;
}

}  // namespace wf
