/*
 * Builds the notebook window's widgets and keeps them in step with state_ and the store. The
 * search, today, sort, pin and sidebar handlers write the choice into state_ and call refresh(),
 * which computes one listing and hands its halves to the models of the sidebar and the list. A
 * change of the store takes a longer way: it marks the index stale and queues a refresh() on the
 * main queue. Adding, highlighting and deleting rely on that for the rows, while report() updates
 * the problem line at once. syncControls() writes state_ back into the controls.
 */
#include "app/notebook/ui/notebook_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/notebook/notebook_search_texts.h"
#include "app/notebook/ui/symbol_image.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/input_frame_style.h"
#include "app/picker/ui/qt_text.h"
#include "app/picker/ui/theme_colour.h"
#include "app/picker/ui/whole_text_field.h"

namespace wf {

namespace {

// A separator one pixel thick, horizontal for HLine and vertical for any other shape. It is a
// frameless widget filled with the palette's Mid role, so applyColours() need not touch it. The
// parent owns it, and the layout stretches its free side.
QFrame* line(QFrame::Shape shape, QWidget* parent) {
  auto* divider = new QFrame(parent);
  divider->setFrameShape(QFrame::NoFrame);
  divider->setAutoFillBackground(true);
  divider->setBackgroundRole(QPalette::Mid);
  if (shape == QFrame::HLine)
    divider->setFixedHeight(1);
  else
    divider->setFixedWidth(1);
  return divider;
}

// The desktop's yellow for the pinned star.
const QColor pinnedYellow(0xFF, 0xCC, 0x00);

constexpr int symbolPixels = 12;

}  // namespace

// services_ is the first member declared, so the others can be built from it once the parameter
// has been moved away. entryList_ is given listModel_ and entryDelegate_, which are declared
// before it and therefore outlive it.
NotebookWindow::NotebookWindow(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      dayModel_(services_.store),
      dayDelegate_(services_.theme),
      listModel_(services_.store),
      entryDelegate_(services_.theme,
                     DateFormat::fromPattern(NotebookEntryRow::timePattern, services_.timeZone, services_.locale)),
      entryList_(listModel_, entryDelegate_, services_.mainQueue) {
  // On the pool while the window is made, laid out and painted, so that a
  // search typed at once finds the texts folded; a search before then
  // takes in what is done and folds the rest.
  services_.store.searchTexts().foldAhead(services_.background);
  setMinimumSize(minimumWidth, minimumHeight);

  // The toolbar: search, then the today switch, the sort order and the pin.
  searchField_.setPlaceholderText(QStringLiteral("Search notebook…"));
  searchField_.setClearButtonEnabled(true);
  // Runs on every edit, the clear button's included, and refreshes in the same turn. The text is
  // kept untrimmed, as UTF-8.
  QObject::connect(&searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
    state_.searchText = text.toStdString();
    refresh();
  });
  // clicked, unlike toggled, is not emitted when code sets a button's state, so syncControls() can
  // set this one without starting another refresh.
  QObject::connect(&todayButton_, &QAbstractButton::clicked, this, [this] {
    state_.toggleTodayOnly(todayKey());
    refresh();
  });
  for (auto [button, order] : {std::pair{&newestButton_, NotebookSortOrder::newestFirst},
                               std::pair{&oldestButton_, NotebookSortOrder::oldestFirst}}) {
    button->setText(qtString(rawValue(order)));
    button->setCheckable(true);
    // Two halves of 100 pixels make up the 200 of sortPickerWidth.
    button->setFixedWidth(sortPickerWidth / 2);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sortGroup_.addButton(button);
    // The order is copied into the lambda by name, since the loop's variables are gone when a
    // click comes.
    QObject::connect(button, &QToolButton::clicked, this, [this, order = order] {
      state_.sortOrder = order;
      refresh();
    });
  }
  // Checking one button unchecks the other, so syncControls() sets just the chosen one, and a
  // click on the checked button leaves it checked.
  sortGroup_.setExclusive(true);
  newestButton_.setToolTip(QStringLiteral("Sort"));
  oldestButton_.setToolTip(QStringLiteral("Sort"));
  pinButton_.setCheckable(true);
  pinButton_.setAutoRaise(true);
  pinButton_.setToolTip(QStringLiteral("Pin highlighted entries to top"));
  // toggled also fires when syncControls() sets the button; the comparison there ends the round
  // trip.
  QObject::connect(&pinButton_, &QToolButton::toggled, this, [this](bool on) {
    state_.highlightsOnTop = on;
    refresh();
  });

  auto* toolbar = new QHBoxLayout;
  toolbar->setContentsMargins(12, 8, 12, 8);
  toolbar->setSpacing(8);
  toolbar->addWidget(&searchField_, 1);
  toolbar->addWidget(&todayButton_);
  auto* segments = new QHBoxLayout;
  segments->setSpacing(0);
  segments->addWidget(&newestButton_);
  segments->addWidget(&oldestButton_);
  toolbar->addLayout(segments);
  toolbar->addWidget(&pinButton_);

  // The sidebar of days.
  sidebar_.setModel(&dayModel_);
  sidebar_.setItemDelegate(&dayDelegate_);
  sidebar_.setFixedWidth(sidebarWidth);
  sidebar_.setUniformItemSizes(true);
  // A click on a day is a command, not a selection: clicked still arrives, and no row stays
  // marked.
  sidebar_.setSelectionMode(QAbstractItemView::NoSelection);
  sidebar_.setEditTriggers(QAbstractItemView::NoEditTriggers);
  sidebar_.setFocusPolicy(Qt::NoFocus);
  sidebar_.setFrameShape(QFrame::NoFrame);
  sidebar_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sidebar_.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  sidebar_.setCursor(Qt::PointingHandCursor);
  QObject::connect(&sidebar_, &QListView::clicked, this, [this](const QModelIndex& index) {
    state_.jumpToDay(index.data(NotebookDayListModel::dayKeyRole).toString().toStdString());
    refresh();
  });

  // The main pane: the new note, the problem line, the entries.
  newNoteField_.setPlaceholderText(QStringLiteral("Add a note…"));
  // A note pasted in (an article, a log) is added whole.
  holdWholeText(newNoteField_);
  QObject::connect(&newNoteField_, &QLineEdit::textChanged, this, [this](const QString& text) {
    state_.newNoteText = text.toStdString();
    addButton_.setEnabled(state_.canAddNote());
  });
  // Return arrives even while the Add button is disabled, so addNote() must cope with a text that
  // cannot be added.
  QObject::connect(&newNoteField_, &QLineEdit::returnPressed, this, [this] { addNote(); });
  addButton_.setText(QStringLiteral("Add"));
  addButton_.setEnabled(false);
  QObject::connect(&addButton_, &QPushButton::clicked, this, [this] { addNote(); });
  problem_.setWordWrap(true);
  problem_.setContentsMargins(16, 0, 16, 8);
  problem_.hide();
  entryList_.onPartActivated = [this](int row, NotebookEntryDelegate::Part part) { activatePart(row, part); };

  auto* noteRow = new QHBoxLayout;
  noteRow->setContentsMargins(16, 8, 16, 8);
  noteRow->setSpacing(8);
  noteRow->addWidget(&newNoteField_, 1);
  noteRow->addWidget(&addButton_);
  auto* pane = new QVBoxLayout;
  pane->setContentsMargins(0, 0, 0, 0);
  pane->setSpacing(0);
  pane->addLayout(noteRow);
  pane->addWidget(&problem_);
  pane->addWidget(line(QFrame::HLine, this));
  pane->addWidget(&entryList_, 1);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(&sidebar_);
  body->addWidget(line(QFrame::VLine, this));
  body->addLayout(pane, 1);

  // The layouts make the member widgets children of this window. They are still destroyed as
  // members, before the QWidget base deletes the children it has left, so none is deleted twice.
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addLayout(toolbar);
  root->addWidget(line(QFrame::HLine, this));
  root->addLayout(body, 1);

  // The rows' places refer to the notebook as it is now: the top row is
  // noted before it changes, and the listing follows on the next turn.
  storeChanges_ = services_.store.onWillChange([this] {
    entryDelegate_.notebookWillChange();
    entryList_.holdTopRow();
    // The store has not changed yet at this point, so the index can only be marked here and is
    // rebuilt in refresh().
    indexStale_ = true;
    scheduleRefresh();
  });
  // Its fields' edges stand out from the window in both schemes.
  InputFrameStyle::applyTo(*this);
  applyColours();
  // indexStale_ starts out true, so this call builds the first index and fills both panes without
  // waiting for the queue.
  refresh();
}

// Ended while all members still stand, because the callbacks guarded by it capture this and may
// still be queued.
NotebookWindow::~NotebookWindow() { lifetime_.end(); }

QToolButton& NotebookWindow::sortButton(NotebookSortOrder order) {
  return order == NotebookSortOrder::newestFirst ? newestButton_ : oldestButton_;
}

// Uses the store's own formatter, so the result compares equal to the store's day keys. It is
// worked out from the clock at each call and so changes at midnight.
std::string NotebookWindow::todayKey() const {
  return services_.store.dateKeyFormatter().format(services_.clock.now());
}

// Folds several store changes of one turn into one refresh: the flag stays set until refresh()
// clears it.
void NotebookWindow::scheduleRefresh() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  services_.mainQueue.async(lifetime_.guard([this] {
    // A click may have refreshed the window since this was queued. The flag is then clear and the
    // work is done already.
    if (refreshQueued_) refresh();
  }));
}

// Recomputes both panes in the calling turn. Typing, sorting and pinning reuse the index; just a
// change of the store makes it anew.
void NotebookWindow::refresh() {
  refreshQueued_ = false;
  shownTodayKey_ = todayKey();
  const NotebookDays& days = services_.store.entries();
  // The index and the day keys are renewed together, so a listing never pairs the keys of one
  // state of the notebook with the index of another.
  if (indexStale_) {
    index_ = NotebookIndex(days);
    dayKeys_ = services_.store.sortedDayKeys();
    indexStale_ = false;
  }
  // Without a search the folded texts are not needed and no time is spent on them. With one,
  // foldAll() completes them before the index is given them, and a newly made index needs them
  // again.
  if (!state_.searchText.empty()) {
    NotebookSearchTexts& texts = services_.store.searchTexts();
    texts.foldAll();
    index_.useSearchTexts(texts);
  }
  NotebookListing listing(index_, dayKeys_, state_.listingOptions(shownTodayKey_));
  // One snapshot feeds both models, so the sidebar's counts and the list's rows come from the same
  // filter and the same today key.
  auto snapshot = listing.snapshot();
  dayModel_.setDays(std::move(snapshot.sidebar), shownTodayKey_);
  listModel_.setListing(std::move(snapshot.sections), shownTodayKey_);
  syncControls();
  if (state_.scrollTarget) queueScrollToTarget();
}

void NotebookWindow::queueScrollToTarget() {
  // After this turn, when the list already shows the new state.
  services_.mainQueue.async(lifetime_.guard([this] {
    // Taking the target out makes the scroll happen once: if two refreshes in a turn queue two
    // tasks, the second finds nothing. A target whose day has no rows is dropped as well.
    auto target = std::exchange(state_.scrollTarget, std::nullopt);
    if (!target) return;
    if (auto row = listModel_.headerRow(*target)) entryList_.scrollRowToTop(*row);
  }));
}

void NotebookWindow::syncControls() {
  todayButton_.setOn(state_.showTodayOnly);
  sortButton(state_.sortOrder).setChecked(true);
  // If the two differ, setChecked() emits toggled, whose handler calls refresh() and arrives here
  // again. They are equal by then, so it ends after one round.
  if (pinButton_.isChecked() != state_.highlightsOnTop) pinButton_.setChecked(state_.highlightsOnTop);
  const ColourScheme scheme = FloatingPanel::colourSchemeOf(palette());
  pinButton_.setIcon(state_.highlightsOnTop
                         ? symbolIcon("star.fill", symbolPixels, pinnedYellow)
                         : symbolIcon("star", symbolPixels,
                                      themeColour(services_.theme(), Theme::Role::secondaryText, scheme)));
  // setText() moves the cursor to the end and drops the undo history, so the field is left alone
  // while it already agrees, as it does during typing. It differs once a note was added and the
  // state's text emptied.
  if (newNoteField_.text().toStdString() != state_.newNoteText)
    newNoteField_.setText(QString::fromStdString(state_.newNoteText));
  addButton_.setEnabled(state_.canAddNote());
}

// An empty result means there was nothing to add, such as a text of spaces; the field and the
// problem line then stay as they are. The new row appears with the refresh that the store's change
// queues.
void NotebookWindow::addNote() {
  auto added = state_.addNote(services_.store);
  if (!added) return;
  report(*added, QStringLiteral("Couldn't add the note"));
  syncControls();
}

void NotebookWindow::activatePart(int row, NotebookEntryDelegate::Part part) {
  // Headers and dividers have no entry, so a click on them ends here.
  const NotebookEntry* entry = listModel_.entry(row);
  if (!entry) return;
  using Part = NotebookEntryDelegate::Part;
  switch (part) {
    case Part::highlightButton:
      report(services_.store.toggleHighlight(entry->id), QStringLiteral("Couldn't change the highlight"));
      break;
    case Part::deleteButton:
      report(services_.store.deleteEntry(entry->id), QStringLiteral("Couldn't delete the note"));
      break;
    case Part::copyButton:
      // The text alone, as plain text.
      services_.pasteboard.clearContents();
      services_.pasteboard.setString(entry->text);
      break;
    // noteLink() decides whether the address may be opened; if not, the click does nothing. What
    // opens is the whole stored address, not the shortened label of the row.
    case Part::link:
      if (entry->source && entry->source->url) {
        if (auto link = noteLink(*entry->source->url); link && link->opens) services_.workspace.openURL(*entry->source->url);
      }
      break;
    // A press on the text starts a selection, which the list view handles itself.
    case Part::text:
    case Part::none:
      break;
  }
}

// The line tells how the latest change went: a success hides what an earlier failure left there.
void NotebookWindow::report(const NotebookStore::SaveResult& result, const QString& what) {
  if (result) {
    problem_.hide();
    return;
  }
  problem_.setText(what + QStringLiteral(": ") + qtString(result.error().description()));
  problem_.show();
}

void NotebookWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  switch (event->type()) {
    // applyColours() sets palettes and style sheets on child widgets, not on the window, so it
    // does not bring this event about again.
    case QEvent::PaletteChange:
      applyColours();
      break;
    // The event comes on losing activation too, hence the check. If the panes were made on
    // 2026-03-14 and the clock now says 2026-03-15, the refresh moves the today mark.
    case QEvent::ActivationChange:
      // "Today" follows the date when the window is looked at again.
      if (isActiveWindow() && todayKey() != shownTodayKey_) refresh();
      break;
    default:
      break;
  }
}

void NotebookWindow::applyColours() {
  const Theme theme = services_.theme();
  const ColourScheme scheme = FloatingPanel::colourSchemeOf(palette());
  const QColor window = palette().color(QPalette::Window);
  const QColor base = palette().color(QPalette::Base);

  // The sidebar on the control background at half strength.
  QColor sidebar = base;
  // The mean of the two colours by channel: a base of 1.0 and a window of 0.9 give 0.95.
  sidebar.setRedF(0.5f * base.redF() + 0.5f * window.redF());
  sidebar.setGreenF(0.5f * base.greenF() + 0.5f * window.greenF());
  sidebar.setBlueF(0.5f * base.blueF() + 0.5f * window.blueF());
  setPaletteColours(sidebar_, {{QPalette::Base, sidebar}});
  setPaletteColours(problem_, {{QPalette::WindowText, themeColour(theme, Theme::Role::error, scheme)}});

  const QColor separator = themeColour(theme, Theme::Role::separator, scheme);
  const QColor accent = accentColour(palette());
  // All five colours are filled in by one arg() call. The accent, %4, serves as both background
  // and border of the checked button.
  const QString segment = QStringLiteral(
                              "QToolButton { border: 1px solid %1; padding: 2px 6px; background: %2; color: %3; "
                              "font-size: 12px; }"
                              "QToolButton:checked { background: %4; color: %5; border-color: %4; }")
                              .arg(cssColour(separator), cssColour(base), cssColour(palette().color(QPalette::ButtonText)), cssColour(accent),
                                   cssColour(onAccentColour(palette())));
  // The left button has no right border, so the right button's left border is the single line
  // between them.
  newestButton_.setStyleSheet(segment + QStringLiteral("QToolButton { border-top-left-radius: 6px; "
                                                       "border-bottom-left-radius: 6px; border-right: none; }"));
  oldestButton_.setStyleSheet(segment + QStringLiteral("QToolButton { border-top-right-radius: 6px; "
                                                       "border-bottom-right-radius: 6px; }"));
  // The star's icon has its colour drawn in, so it must be made again for the new scheme.
  syncControls();
  entryList_.viewport()->update();
  sidebar_.viewport()->update();
}

}  // namespace wf
