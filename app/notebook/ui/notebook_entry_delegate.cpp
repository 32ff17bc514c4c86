#include "app/notebook/ui/notebook_entry_delegate.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextOption>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <bit>
#include <cmath>
#include <string_view>

#include "app/notebook/ui/note_wrap_mode.h"
#include "app/notebook/ui/symbol_image.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/qt_text.h"
#include "app/picker/ui/theme_colour.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// The text styles of the rows, in pixels.
constexpr int captionPixels = 10;
constexpr int titlePixels = 15;
constexpr int sourceSpacing = 4;
constexpr int contentSpacing = 4;
constexpr int barWidth = 3;
constexpr int stackSpacing = 8;
constexpr int headerTop = 8;
constexpr int headerBottom = 2;
constexpr int dividerTop = 4;
constexpr int buttonsWidth =
    3 * NotebookEntryDelegate::buttonSize + 2 * NotebookEntryDelegate::buttonSpacing;

QColor withAlpha(QColor colour, double alpha) {
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

struct RowColours {
  QColor accent, primary, secondary, tertiary, link, separator, control, accentText, fill;
};

RowColours coloursFor(const QStyleOptionViewItem& option, const Theme& theme) {
  const ColourScheme scheme = FloatingPanel::colourSchemeOf(option.palette);
  RowColours c;
  c.accent = accentColour(option.palette);
  c.primary = themeColour(theme, Theme::Role::primaryText, scheme);
  c.secondary = themeColour(theme, Theme::Role::secondaryText, scheme);
  c.tertiary = withAlpha(c.primary, 0.4);
  // The desktop's blue of links, at 70 %.
  c.link = withAlpha(scheme == ColourScheme::dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF), 0.7);
  c.separator = themeColour(theme, Theme::Role::separator, scheme);
  c.control = option.palette.color(QPalette::Base);
  c.accentText = themeColour(theme, Theme::Role::accentText, scheme);
  c.fill = themeColour(theme, Theme::Role::fill, scheme);
  return c;
}

// The row's buttons are drawn, and take clicks, only under the pointer.
bool showsButtons(const QStyleOptionViewItem& option) { return option.state.testFlag(QStyle::State_MouseOver); }

int documentHeight(const QTextDocument& document) { return static_cast<int>(std::ceil(document.size().height())); }

// Qt works out the scripts and directions of a whole paragraph again for
// every paint of any of its lines (a third of a second for ten million
// characters) unless the paragraph keeps them. A paragraph this long keeps
// them, and the glyphs of the lines drawn, while its layout is held;
// shorter ones work them out again at little cost and hold nothing.
constexpr int keptParagraphLength = 8192;

void keepLongParagraphs(QTextDocument& document) {
  for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
    if (block.length() > keptParagraphLength) block.layout()->setCacheEnabled(true);
}

std::uint64_t combined(std::uint64_t seed, std::uint64_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

std::uint64_t combined(std::uint64_t seed, const std::optional<std::string>& text) {
  return combined(combined(seed, text.has_value()), text ? std::hash<std::string_view>()(*text) : 0);
}

// Everything of an entry its row shows, as one number.
std::uint64_t shownDigest(const NotebookEntry& entry) {
  std::uint64_t digest = std::hash<std::string_view>()(entry.text);
  digest = combined(digest, entry.userComment);
  digest = combined(digest, std::bit_cast<std::uint64_t>(entry.timestamp.secondsSinceReferenceDate));
  digest = combined(digest, entry.isHighlighted);
  digest = combined(digest, entry.source.has_value());
  if (entry.source) {
    digest = combined(digest, std::optional<std::string>(entry.source->appName));
    digest = combined(digest, entry.source->url);
  }
  return digest;
}

// The list's viewport, where the selectable fields of its rows live.
QWidget* viewportOf(const QStyleOptionViewItem& option) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  return view ? view->viewport() : nullptr;
}

// A read-only field showing `document`, that selects with the pointer and
// the keys, drawing over the row's text on a clear ground, in the row's
// text font. It wraps at the row's width whatever its own size, and as the
// document wraps (a field hands its own wrap mode to the document it
// shows), so the document is laid out as it takes it, and only at that
// width. It stays hidden until shown, also when the list is shown after it
// was made.
QTextEdit* makeField(QWidget& parent, QTextDocument& document, const QFont& font, int width) {
  auto* field = new QTextEdit(&parent);
  field->hide();
  field->setReadOnly(true);
  field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  field->setFrameShape(QFrame::NoFrame);
  field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  field->setLineWrapMode(QTextEdit::FixedPixelWidth);
  field->setLineWrapColumnOrWidth(std::max(1, width));
  field->setWordWrapMode(document.defaultTextOption().wrapMode());
  field->viewport()->setAutoFillBackground(false);
  field->setAutoFillBackground(false);
  field->setFont(font);
  setPaletteColours(*field, {{QPalette::Base, Qt::transparent}});
  field->setDocument(&document);
  return field;
}

// A document of `text` as the row lays it out, not laid out yet.
std::unique_ptr<QTextDocument> plainDocument(const QString& text, const QFont& font) {
  auto document = std::make_unique<QTextDocument>();
  document->setDocumentMargin(0);
  document->setDefaultFont(font);
  QTextOption option;
  option.setWrapMode(noteWrapMode(text));
  document->setDefaultTextOption(option);
  document->setPlainText(text);
  return document;
}

// Where painting can reach, in the painter's coordinates: its clip, or the
// whole device.
QRectF paintedArea(const QPainter& painter) {
  QRectF area = painter.worldTransform().inverted().mapRect(QRectF(painter.window()));
  if (painter.hasClipping()) area &= painter.clipBoundingRect();
  return area;
}

}  // namespace

// A row's selectable field with the document it shows. The row's layout
// holds it, and so does a list while it shows the field: a layout let go
// leaves a shown field whole until the list lets go of it too. The field goes
// before its document, unless the list's viewport, its parent, went first
// and took it along.
struct NotebookEntryDelegate::TextField {
  TextField(std::shared_ptr<QTextDocument> document, QTextEdit* field)
      : document(std::move(document)), field(field) {}
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;
  ~TextField() { delete field.data(); }

  std::shared_ptr<QTextDocument> document;
  QPointer<QTextEdit> field;
};

// Places are relative to the row's top left corner.
struct NotebookEntryDelegate::EntryLayout {
  NotebookEntryRow row;
  QRect card;
  std::optional<QRect> bar;
  QRect time;
  std::optional<QRect> from;
  // "from " and the application, cut at its end when the line has no room.
  QString fromLabel;
  std::optional<QRect> link;
  QString linkLabel;
  std::optional<QRect> commentRect;
  std::unique_ptr<QTextDocument> comment;
  QRect textRect;
  std::shared_ptr<QTextDocument> text;
  // Showing `text`.
  std::shared_ptr<TextField> textField;
  QRect highlightButton, copyButton, deleteButton;
  int height = 0;
};

struct NotebookEntryDelegate::HeldLayout {
  EntryLayout layout;
  // What it was made for, beside the key.
  QFont font;
  std::uint64_t digest = 0;
  // The notebook's revision at which the digest was last found to match.
  std::uint64_t revision = 0;
};

std::size_t NotebookEntryDelegate::LayoutKeyHash::operator()(const LayoutKey& key) const noexcept {
  return combined(combined(std::hash<Uuid>()(key.id), std::hash<const char*>()(key.text)),
                  static_cast<std::uint64_t>(key.width));
}

NotebookEntryDelegate::NotebookEntryDelegate(std::function<Theme()> theme, DateFormat timeFormat, Limits limits,
                                             QObject* parent)
    : QAbstractItemDelegate(parent),
      theme_(std::move(theme)),
      timeFormat_(std::move(timeFormat)),
      limits_(limits),
      layouts_(limits.rows) {}

NotebookEntryDelegate::~NotebookEntryDelegate() = default;

QFont NotebookEntryDelegate::textFont(const QFont& base) const { return pixelFont(base, textPixels); }

std::unique_ptr<QTextDocument> NotebookEntryDelegate::textDocument(const QString& text, const QFont& font, int width) {
  auto document = plainDocument(text, font);
  document->setTextWidth(std::max(1, width));
  return document;
}

std::shared_ptr<QTextEdit> NotebookEntryDelegate::selectableText(const QStyleOptionViewItem& option,
                                                                 const QModelIndex& index) const {
  const auto* model = static_cast<const NotebookListModel*>(index.model());
  const NotebookEntry* entry = model ? model->entry(index.row()) : nullptr;
  QWidget* viewport = viewportOf(option);
  if (!entry || !viewport) return nullptr;
  EntryLayout& l = layoutFor(option, *entry);
  if (!l.textField || !l.textField->field) {
    // Setting the document lays it out again, at the width it has.
    l.textField =
        std::make_shared<TextField>(l.text, makeField(*viewport, *l.text, textFont(option.font), l.textRect.width()));
    ++layoutsMade_;
  }
  return {l.textField, l.textField->field.data()};
}

const NotebookEntryRow* NotebookEntryDelegate::entryRow(const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const {
  const auto* model = static_cast<const NotebookListModel*>(index.model());
  const NotebookEntry* entry = model ? model->entry(index.row()) : nullptr;
  return entry ? &layoutFor(option, *entry).row : nullptr;
}

NotebookEntryDelegate::EntryLayout& NotebookEntryDelegate::layoutFor(const QStyleOptionViewItem& option,
                                                                     const NotebookEntry& entry) const {
  const int width = option.rect.width();
  const LayoutKey key{entry.id, entry.text.data(), width};
  if (HeldLayout* held = layouts_.find(key); held && held->font == option.font) {
    if (held->revision == notebookRevision_) return held->layout;
    // The notebook changed since: once per change, the entry is read whole
    // to see whether it is still the one laid out.
    if (held->digest == shownDigest(entry)) {
      held->revision = notebookRevision_;
      return held->layout;
    }
  }
  EntryLayout layout = layoutEntry(option, entry);
  const auto characters = static_cast<std::size_t>(layout.text->characterCount()) +
                          (layout.comment ? static_cast<std::size_t>(layout.comment->characterCount()) : 0);
  return layouts_
      .put(key, HeldLayout{std::move(layout), option.font, shownDigest(entry), notebookRevision_}, characters)
      .layout;
}

void NotebookEntryDelegate::endFrame() { layouts_.trim(limits_.characters); }

NotebookEntryDelegate::EntryLayout NotebookEntryDelegate::layoutEntry(const QStyleOptionViewItem& option,
                                                                      const NotebookEntry& entry) const {
  const int width = option.rect.width();
  const QFont& font = option.font;
  EntryLayout l;
  ++layoutsMade_;
  ++rowsMade_;
  l.row = NotebookEntryRow::make(entry, timeFormat_);
  const QRect rect(0, 0, width, 0);
  const QFont caption = pixelFont(font, captionPixels);
  const QFontMetrics captionMetrics(caption);
  const int top = rect.top() + cardInset;
  const int right = rect.right() - cardInset;
  int x = rect.left() + cardInset;
  if (l.row.isHighlighted) x += barWidth + stackSpacing;
  const int contentRight = right - stackSpacing - buttonsWidth;
  const int contentWidth = std::max(1, contentRight - x + 1);

  // The source line.
  const int lineHeight = captionMetrics.height();
  const QString time = qtString(l.row.time);
  l.time = QRect(x, top, captionMetrics.horizontalAdvance(time), lineHeight);
  int lineX = l.time.right() + 1 + sourceSpacing;
  // What is left of the line after the time. When "from " and the
  // application and the link do not all fit, neither hides the other: each
  // keeps at least half the room, or all it needs when that is less; the
  // application is cut at its end, the link's label in its middle.
  const int room = std::max(0, contentRight - lineX + 1);
  const int fromWidth = l.row.sourceText ? captionMetrics.horizontalAdvance(qtString(*l.row.sourceText)) : 0;
  const QString linkText = l.row.link ? qtString(l.row.link->label) : QString();
  const int linkWidth = l.row.link ? captionMetrics.horizontalAdvance(linkText) : 0;
  const int gap = l.row.sourceText && l.row.link ? sourceSpacing : 0;
  const int shared = std::max(0, room - gap);
  const int linkShare = std::min(linkWidth, std::max(shared / 2, shared - fromWidth));
  if (l.row.sourceText) {
    l.from = QRect(lineX, top, std::min(fromWidth, shared - linkShare), lineHeight);
    const QString from = qtString(*l.row.sourceText);
    l.fromLabel = fromWidth <= l.from->width() ? from : captionMetrics.elidedText(from, Qt::ElideRight, l.from->width());
    lineX = l.from->right() + 1 + gap;
  }
  if (l.row.link) {
    // Cut only when the line has no room for it all.
    l.linkLabel = linkWidth <= linkShare ? linkText : captionMetrics.elidedText(linkText, Qt::ElideMiddle, linkShare);
    l.link = QRect(lineX, top, std::min(linkShare, captionMetrics.horizontalAdvance(l.linkLabel)), lineHeight);
  }
  int y = top + lineHeight + contentSpacing;

  if (l.row.comment) {
    l.comment = textDocument(qtString(shownLinesText(*l.row.comment)), pixelFont(font, textPixels, QFont::Medium),
                             contentWidth);
    l.commentRect = QRect(x, y, contentWidth, documentHeight(*l.comment));
    keepLongParagraphs(*l.comment);
    y = l.commentRect->bottom() + 1 + contentSpacing;
  }
  // Laid out whole up to a bound of lines (shownTextLines): past it the
  // toolkit could not lay it out at all.
  const QString text = qtString(shownLinesText(entry.text));
  QWidget* viewport = viewportOf(option);
  if (text.size() > selectableAtLayoutLength && viewport) {
    // The field lays the text out as it takes the document, which has no
    // width until then: once, at the row's width.
    l.text = plainDocument(text, textFont(font));
    l.text->setPageSize(QSizeF(0, 0));
    l.textField = std::make_shared<TextField>(l.text, makeField(*viewport, *l.text, textFont(font), contentWidth));
  } else {
    l.text = textDocument(text, textFont(font), contentWidth);
  }
  l.textRect = QRect(x, y, contentWidth, documentHeight(*l.text));
  keepLongParagraphs(*l.text);
  y = l.textRect.bottom() + 1;

  const int buttonTop = top + (lineHeight - buttonSize) / 2;
  int buttonX = right - buttonsWidth + 1;
  for (QRect* button : {&l.highlightButton, &l.copyButton, &l.deleteButton}) {
    *button = QRect(buttonX, buttonTop, buttonSize, buttonSize);
    buttonX += buttonSize + buttonSpacing;
  }
  const int cardBottom = std::max(y, l.deleteButton.bottom() + 1) + cardInset;
  l.card = QRect(rect.left(), rect.top(), rect.width(), cardBottom - rect.top());
  if (l.row.isHighlighted) l.bar = QRect(rect.left() + cardInset, top, barWidth, cardBottom - cardInset - top);
  l.height = l.card.height() + rowSpacing;
  return l;
}

int NotebookEntryDelegate::headerHeight(const QFont& base) const {
  const QFontMetrics title(pixelFont(base, titlePixels, QFont::DemiBold));
  return headerTop + title.height() + headerBottom + rowSpacing;
}

int NotebookEntryDelegate::estimatedHeight(NotebookListModel::Kind kind) const {
  switch (kind) {
    case NotebookListModel::Kind::header: return headerHeight(QFont());
    case NotebookListModel::Kind::divider: return dividerTop + 1 + rowSpacing;
    case NotebookListModel::Kind::entry:
      // A source line and three lines of text.
      return 2 * cardInset + QFontMetrics(pixelFont(QFont(), captionPixels)).height() + contentSpacing +
             3 * QFontMetrics(textFont(QFont())).lineSpacing() + rowSpacing;
  }
  return 0;
}

QSize NotebookEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = static_cast<const NotebookListModel*>(index.model());
  if (!model) return {};
  switch (model->row(index.row()).kind) {
    case NotebookListModel::Kind::header: return {option.rect.width(), headerHeight(option.font)};
    case NotebookListModel::Kind::divider:
      return {option.rect.width(), estimatedHeight(NotebookListModel::Kind::divider)};
    case NotebookListModel::Kind::entry: {
      const NotebookEntry* entry = model->entry(index.row());
      if (!entry) return {option.rect.width(), 0};
      return {option.rect.width(), layoutFor(option, *entry).height};
    }
  }
  return {};
}

void NotebookEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const auto* model = static_cast<const NotebookListModel*>(index.model());
  if (!model) return;
  const auto& row = model->row(index.row());
  switch (row.kind) {
    case NotebookListModel::Kind::header: paintHeader(*painter, option, *model, row); break;
    case NotebookListModel::Kind::divider: paintDivider(*painter, option); break;
    case NotebookListModel::Kind::entry:
      if (const NotebookEntry* entry = model->entry(index.row())) paintEntry(*painter, option, layoutFor(option, *entry));
      break;
  }
}

void NotebookEntryDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                        const NotebookListModel& model, const NotebookListModel::Row& row) const {
  const RowColours c = coloursFor(option, theme_());
  const QFont titleFont = pixelFont(option.font, titlePixels, QFont::DemiBold);
  const QFont keyFont = pixelFont(option.font, captionPixels);
  const QFont badgeFont = pixelFont(option.font, captionPixels, QFont::Medium);
  const QFontMetrics title(titleFont), key(keyFont), badge(badgeFont);
  const int baseline = option.rect.top() + headerTop + title.ascent();
  int x = option.rect.left();

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A day key is any string of the notebook file, and the title of a day
  // that is not a date is its key: each gets what a line shows of it.
  const QString titleText = qtString(lineText(model.dayTitle(row.section)));
  painter.setFont(titleFont);
  painter.setPen(c.primary);
  painter.drawText(QPoint(x, baseline), titleText);
  x += title.horizontalAdvance(titleText) + stackSpacing;

  const QString keyText = qtString(lineText(model.section(row.section).key));
  painter.setFont(keyFont);
  painter.setPen(c.tertiary);
  painter.drawText(QPoint(x, baseline), keyText);
  x += key.horizontalAdvance(keyText) + stackSpacing;

  if (model.isToday(row.section)) {
    const QString today = QStringLiteral("Today");
    const QRect box(x, baseline - badge.ascent() - 1, badge.horizontalAdvance(today) + 12, badge.height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.fill);
    painter.drawRoundedRect(box, 4, 4);
    painter.setFont(badgeFont);
    painter.setPen(c.accentText);
    painter.drawText(QPoint(x + 6, baseline), today);
  }

  const QString count = qtString(NotebookListing::entryCountText(model.section(row.section).entries.size()));
  painter.setFont(keyFont);
  painter.setPen(c.secondary);
  painter.drawText(QPoint(option.rect.right() + 1 - key.horizontalAdvance(count), baseline), count);
  painter.restore();
}

void NotebookEntryDelegate::paintDivider(QPainter& painter, const QStyleOptionViewItem& option) const {
  const RowColours c = coloursFor(option, theme_());
  painter.fillRect(QRect(option.rect.left(), option.rect.top() + dividerTop, option.rect.width(), 1), c.separator);
}

void NotebookEntryDelegate::paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                                       const EntryLayout& l) const {
  const RowColours c = coloursFor(option, theme_());
  const bool hovering = showsButtons(option);

  painter.save();
  painter.translate(option.rect.topLeft());
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(l.card), cardRadius, cardRadius);
  painter.fillPath(card, l.row.isHighlighted ? withAlpha(c.accent, 0.04) : c.control);
  if (l.row.isHighlighted) {
    painter.setPen(QPen(withAlpha(c.accent, 0.2), 1));
    painter.drawPath(card);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(c.accent, 0.6));
    painter.drawRoundedRect(QRectF(*l.bar), 1.5, 1.5);
  }

  const QFont caption = pixelFont(option.font, captionPixels);
  painter.setFont(caption);
  painter.setPen(c.secondary);
  painter.drawText(l.time.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, qtString(l.row.time));
  if (l.from) {
    painter.setPen(c.tertiary);
    painter.drawText(l.from->adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, l.fromLabel);
  }
  if (l.link) {
    // An address that is not opened reads as plain text.
    painter.setPen(l.row.link->opens ? c.link : c.tertiary);
    painter.drawText(l.link->adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, l.linkLabel);
  }

  // Only the lines in reach are drawn: a long note's row is far taller
  // than the list.
  const QRectF reach = paintedArea(painter);
  auto drawDocument = [&](const QTextDocument& document, const QRect& at, const QColor& colour) {
    const QRectF drawn = reach & QRectF(at);
    if (drawn.isEmpty()) return;
    painter.save();
    painter.translate(at.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    context.palette.setColor(QPalette::Text, colour);
    context.clip = drawn.translated(-QPointF(at.topLeft()));
    document.documentLayout()->draw(&painter, context);
    painter.restore();
  };
  if (l.comment) drawDocument(*l.comment, *l.commentRect, c.primary);
  drawDocument(*l.text, l.textRect, c.primary);

  if (hovering) {
    drawSymbol(painter, l.row.highlightSymbol(), QRectF(l.highlightButton).adjusted(2.5, 2.5, -2.5, -2.5),
               l.row.isHighlighted ? c.accent : c.secondary);
    drawSymbol(painter, NotebookEntryRow::copySymbol, QRectF(l.copyButton).adjusted(2.5, 2.5, -2.5, -2.5), c.primary);
    drawSymbol(painter, NotebookEntryRow::deleteSymbol, QRectF(l.deleteButton).adjusted(2.5, 2.5, -2.5, -2.5),
               c.primary);
  }
  painter.restore();
}

NotebookEntryDelegate::Part NotebookEntryDelegate::partAt(const QStyleOptionViewItem& option,
                                                          const QModelIndex& index, QPoint point) const {
  const auto* model = static_cast<const NotebookListModel*>(index.model());
  const NotebookEntry* entry = model ? model->entry(index.row()) : nullptr;
  if (!entry) return Part::none;
  const EntryLayout& l = layoutFor(option, *entry);
  point -= option.rect.topLeft();
  // The buttons take clicks only where they are drawn: on the row under the
  // pointer. A row that has just slid under a still pointer (the one below
  // a deleted note) shows none, and a click there deletes nothing.
  if (showsButtons(option)) {
    if (l.highlightButton.contains(point)) return Part::highlightButton;
    if (l.copyButton.contains(point)) return Part::copyButton;
    if (l.deleteButton.contains(point)) return Part::deleteButton;
  }
  if (l.link && l.link->contains(point)) return Part::link;
  if (l.textRect.contains(point)) return Part::text;
  return Part::none;
}

QRect NotebookEntryDelegate::partRect(const QStyleOptionViewItem& option, const QModelIndex& index,
                                      Part part) const {
  const auto* model = static_cast<const NotebookListModel*>(index.model());
  const NotebookEntry* entry = model ? model->entry(index.row()) : nullptr;
  if (!entry) return {};
  const EntryLayout& l = layoutFor(option, *entry);
  const QPoint at = option.rect.topLeft();
  switch (part) {
    case Part::highlightButton: return l.highlightButton.translated(at);
    case Part::copyButton: return l.copyButton.translated(at);
    case Part::deleteButton: return l.deleteButton.translated(at);
    case Part::link: return l.link ? l.link->translated(at) : QRect();
    case Part::text: return l.textRect.translated(at);
    case Part::none: return {};
  }
  return {};
}

bool NotebookEntryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
  const NotebookEntryRow* row = entryRow(option, index);
  QString tip;
  if (row) {
    switch (partAt(option, index, event->pos())) {
      case Part::highlightButton: tip = qtString(row->highlightTooltip()); break;
      case Part::copyButton: tip = qtString(NotebookEntryRow::copyTooltip); break;
      case Part::deleteButton: tip = qtString(NotebookEntryRow::deleteTooltip); break;
      case Part::link: tip = qtString(row->link->tooltip); break;
      case Part::text:
      case Part::none: break;
    }
  }
  if (tip.isEmpty()) {
    QToolTip::hideText();
    return false;
  }
  QToolTip::showText(event->globalPos(), tip, view);
  return true;
}

}  // namespace wf
