#pragma once
// Draws the notebook window's entry list, row by row (no widget per row):
//
// - a day's header: its title (15 points, semibold), its key (10 points,
//   tertiary), for today a "Today" badge in the accent text colour on the
//   accent fill, and at the far end the number of entries it shows
//   ("3 entries"), 8 points of room above and 2 below;
// - an entry: a rounded card (radius 8, 10 points of inset) on the control
//   background, or tinted with the accent colour at 4 % and edged with it at
//   20 % when highlighted, with a 3-point bar in the accent colour at 60 % in
//   front of the content; the content is the source line (time, "from " and
//   the application, the address link), the comment (13 points, medium) and
//   the text (13 points), both wrapped without a limit of lines, up to
//   their shownTextLines-th line break (then "…"); under the pointer, three
//   buttons at the top right: highlight, copy, delete;
// - a section's closing divider, 4 points under its last entry.
//
// Rows are 8 points apart. The room of the buttons is kept also while they
// are hidden, so the text does not wrap anew under the pointer.
//
// Heights of entries depend on the width and are measured only for rows on
// screen; estimatedHeight gives what the list assumes before.
//
// A note may be megabytes long (a page saved whole, a notebook file written
// by another program), and laying its text out takes seconds: an entry row
// is laid out once for the entry and the width, and that layout answers
// sizes, paints and hit tests until either changes. Only the rows of recent
// frames stay laid out (see Limits); painting draws the lines in the
// painter's clip only. The read-only field laid over a text for selecting
// part of it shows that very layout (selectableText).
#include <QAbstractItemDelegate>
#include <QTextDocument>
#include <QTextEdit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/caret/theme.h"
#include "app/notebook/notebook_entry_row.h"
#include "app/notebook/ui/notebook_list_model.h"
#include "platform/base/date_format.h"
#include "platform/base/recently_used.h"
#include "platform/base/uuid.h"

namespace wf {

class NotebookEntryDelegate final : public QAbstractItemDelegate {
 public:
  // What a point of an entry row is.
  enum class Part { none, highlightButton, copyButton, deleteButton, link, text };

  static constexpr int rowSpacing = 8;
  static constexpr int cardInset = 10;
  static constexpr int cardRadius = 8;
  static constexpr int buttonSize = 16;
  static constexpr int buttonSpacing = 4;
  static constexpr int textPixels = 13;

  // How much stays laid out.
  struct Limits {
    // Entry rows, whatever their texts. An entry row is at least about 60
    // pixels tall, so 128 are two screens of the smallest rows on the
    // tallest screens.
    std::size_t rows;
    // Characters of texts and comments, beyond the rows the last frame drew
    // or measured, which stay whatever they hold. A laid-out character
    // takes some ten bytes.
    std::size_t characters;
  };
  static constexpr Limits defaultLimits{.rows = 128, .characters = 16'000'000};

  // `theme` gives the caret colours in force.
  NotebookEntryDelegate(std::function<Theme()> theme, DateFormat timeFormat, Limits limits = defaultLimits,
                        QObject* parent = nullptr);
  ~NotebookEntryDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The measured height of the row at the option's width.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  int estimatedHeight(NotebookListModel::Kind kind) const;

  Part partAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint point) const;
  // Where a part of an entry row is; empty when the row has no such part.
  QRect partRect(const QStyleOptionViewItem& option, const QModelIndex& index, Part part) const;
  QFont textFont(const QFont& base) const;
  // A document laid out as the row lays out a text: no margin, wrapped at
  // `width` as noteWrapMode says.
  static std::unique_ptr<QTextDocument> textDocument(const QString& text, const QFont& font, int width);

  // A text longer than this is laid out by its row's selectable field from
  // the first; a shorter one gets its field when first asked, which lays
  // its text out again (a few thousand characters, a millisecond or two).
  static constexpr int selectableAtLayoutLength = 8192;
  // A read-only field over the entry's text, for selecting part of it with
  // the pointer and the keys, showing the row's own laid-out document at
  // the option's width: hidden, a child of the list's viewport (the
  // option's widget), as tall and wide as the text's part; null for a row
  // that is not an entry or an option without a list. The row's layout and
  // whoever holds the field share it: when the layout goes (the width, the
  // font or the entry changed, or the limits let it go) a field still held
  // stays whole, with the document it shows, until it is let go too. A row
  // laid out anew has a field of its own. The viewport, its parent, takes
  // it along when it goes: hold it no longer than the list.
  std::shared_ptr<QTextEdit> selectableText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  // The row's texts as laid out at the option's width; null for a row that
  // is not an entry.
  const NotebookEntryRow* entryRow(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  // The notebook is about to change. Entries change in place (a highlight),
  // so a layout held for an entry is checked against it before it is used
  // again.
  void notebookWillChange() { ++notebookRevision_; }
  // Ends a frame: the layouts of rows not drawn or measured since the last
  // frame go, least recently used first, while those held hold more than
  // the limit of characters. The list calls it after each paint.
  void endFrame();

  // How many times an entry row was laid out (its text and comment made
  // into documents) or its text laid out again for its selectable field,
  // and how many rows are held laid out, for tests.
  std::size_t layoutsMade() const { return layoutsMade_; }
  // How many times an entry's row texts were made (its comment copied, its
  // address read), for tests.
  std::size_t rowsMade() const { return rowsMade_; }
  std::size_t layoutsHeld() const { return layouts_.size(); }

 private:
  struct TextField;
  struct EntryLayout;
  // Held layouts are found by the entry's id, its text's place in memory
  // (two copies of one id, which a notebook file may hold, keep a layout
  // each) and the width (the list tries a row beside its scroll bar before
  // the full width).
  struct LayoutKey {
    Uuid id;
    const char* text = nullptr;
    int width = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& key) const noexcept;
  };
  struct HeldLayout;

  // The entry's row laid out at the option's width and font, its places
  // relative to the row's top left corner: the one held when it still fits
  // the entry, else made now and held.
  EntryLayout& layoutFor(const QStyleOptionViewItem& option, const NotebookEntry& entry) const;
  EntryLayout layoutEntry(const QStyleOptionViewItem& option, const NotebookEntry& entry) const;
  int headerHeight(const QFont& base) const;
  void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, const NotebookListModel& model,
                   const NotebookListModel::Row& row) const;
  void paintEntry(QPainter& painter, const QStyleOptionViewItem& option, const EntryLayout& layout) const;
  void paintDivider(QPainter& painter, const QStyleOptionViewItem& option) const;

  std::function<Theme()> theme_;
  DateFormat timeFormat_;
  Limits limits_;
  mutable RecentlyUsed<LayoutKey, HeldLayout, LayoutKeyHash> layouts_;
  std::uint64_t notebookRevision_ = 0;
  mutable std::size_t layoutsMade_ = 0;
  mutable std::size_t rowsMade_ = 0;
};

}  // namespace wf
