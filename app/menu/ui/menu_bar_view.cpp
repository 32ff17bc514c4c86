#include "app/menu/ui/menu_bar_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"
#include "app/menu/make_section_providers.h"
#include "app/menu/menu_item_action.h"
#include "app/menu/menu_lines.h"
#include "app/menu/menu_metrics.h"
#include "app/menu/rendered_section.h"
#include "app/picker/ui/floating_panel.h"

namespace wf {

namespace {

constexpr std::string_view notebookWindow = "notebook";

// The menu's hairline: one device pixel, 8 points in from each side, 4
// points of room above and below.
class Separator final : public QWidget {
 public:
  explicit Separator(QWidget* parent) : QWidget(parent) { setFixedHeight(9); }
  QColor colour;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRectF(8, 4, width() - 16, 1.0 / devicePixelRatioF()), colour);
  }
};

// The dot on the Update button's symbol while an update waits: at the
// symbol's top trailing corner, 3 points right and 2 up. It stands out of
// the symbol's frame, so it is the button's child (a child of the symbol
// would be cut to the symbol) and follows the symbol wherever the button's
// layout puts it.
class Dot final : public QWidget {
 public:
  Dot(QWidget& symbol, QWidget* parent) : QWidget(parent), symbol_(symbol) {
    setFixedSize(6, 6);
    setAccessibleName(QStringLiteral("Update available"));
    symbol_.installEventFilter(this);
    follow();
  }
  QColor colour;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(rect());
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &symbol_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) follow();
    return QWidget::eventFilter(watched, event);
  }

 private:
  void follow() {
    const QRect symbol = symbol_.geometry();
    move(symbol.right() + 1 - width() + 3, symbol.top() - 2);
    raise();
  }

  QWidget& symbol_;
};

// A row's symbol: the symbol's name is kept so it can be drawn again in
// another colour.
QLabel* symbolLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setFixedSize(16, 16);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

void drawSymbol(QLabel& label, qreal points, const QColor& colour) {
  label.setPixmap(SystemSymbol::pixmap(label.objectName().toStdString(), points, colour, label.devicePixelRatioF()));
}

}  // namespace

MenuBarView::MenuBarView(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), copiedMark_(services_.mainQueue, [this] { scheduleRender(); }) {
  AppState& state = services_.state;
  setFixedWidth(width);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(0);

  header_ = new MenuHeader(state.caret(), vetchKeyLabel, [&state] { state.toggleActive(); }, this);
  column->addWidget(header_);

  accessibilityRow_ = new MenuRow(Qt::AlignLeft, [&state] { state.requestAccessibility(); }, this);
  accessibilityRow_->setObjectName(QStringLiteral("accessibility"));
  accessibilityRow_->content().setSpacing(8);
  accessibilityRow_->content().addWidget(symbolLabel("lock.shield", accessibilityRow_));
  auto* grant = new QLabel(QStringLiteral("Grant Accessibility Access…"), accessibilityRow_);
  grant->setObjectName(QStringLiteral("title"));
  accessibilityRow_->content().addWidget(grant);
  accessibilityRow_->content().addStretch(1);
  accessibilityRow_->setAccessibleName(grant->text());
  column->addWidget(accessibilityRow_);

  separators_.push_back(new Separator(this));
  column->addWidget(separators_.back());

  sections_ = new MenuSectionsView([this](const MenuLine& line) { activate(line); }, this);
  column->addWidget(sections_);

  separators_.push_back(new Separator(this));
  column->addWidget(separators_.back());
  column->addSpacing(4);
  auto* footer = new QHBoxLayout;
  footer->setSpacing(0);
  settings_ = footerButton("gearshape", QStringLiteral("Settings"),
                           [this] { services_.actions.openSettings(SettingsTab::general); });
  update_ = footerButton("arrow.clockwise", QStringLiteral("Update"), [this] {
    if (services_.updater) services_.updater->checkForUpdates();
  });
  quit_ = footerButton("power", QStringLiteral("Quit"), [this] {
    if (KeyInterceptor* interceptor = services_.state.keyInterceptor()) interceptor->stop();
    if (services_.quit) services_.quit();
  });
  // No updater here (distribution packages update the program): the
  // button stays, disabled.
  update_->setEnabled(services_.updater != nullptr);
  for (MenuRow* button : {settings_, update_, quit_}) footer->addWidget(button);
  column->addLayout(footer);

  auto later = [this] { scheduleRender(); };
  subscriptions_.push_back(state.willChange.connect(later));
  subscriptions_.push_back(services_.updateStatus.onWillChange(later));
  subscriptions_.push_back(state.openNotebookRequested.subscribe([this](const bool& requested) {
    // Only later changes count, not the value found at the start.
    if (!seenNotebookRequest_) {
      seenNotebookRequest_ = true;
      return;
    }
    if (requested)
      QMetaObject::invokeMethod(this, [this] { openRequestedNotebook(); }, Qt::QueuedConnection);
  }));
  meetingsTimer_ = services_.mainQueue.scheduleRepeating(meetingsRefreshInterval, later);
  render();
}

MenuRow* MenuBarView::footerButton(const char* symbol, const QString& title, std::function<void()> action) {
  auto* button = new MenuRow(Qt::AlignCenter, std::move(action), this);
  button->setObjectName(title);
  button->setAccessibleName(title);
  button->content().setSpacing(6);
  QLabel* icon = symbolLabel(symbol, button);
  button->content().addWidget(icon);
  auto* label = new QLabel(title, button);
  label->setObjectName(QStringLiteral("title"));
  button->content().addWidget(label);
  if (std::string_view(symbol) == "arrow.clockwise") updateDot_ = new Dot(*icon, button);
  return button;
}

bool MenuBarView::showsUpdateDot() const { return updateDot_ && !updateDot_->isHidden(); }

void MenuBarView::scheduleRender() {
  if (renderScheduled_) return;
  renderScheduled_ = true;
  // The stores announce a change before they make it: draw on the next turn.
  QMetaObject::invokeMethod(
      this,
      [this] {
        renderScheduled_ = false;
        render();
      },
      Qt::QueuedConnection);
}

void MenuBarView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) scheduleRender();
}

void MenuBarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
}

void MenuBarView::refreshOnAppear() {
  AppState& state = services_.state;
  state.meetingsStore().refresh(services_.clock.now());
  state.refreshNotedMeetings();
  state.promptsStore().rescan();
  render();
}

void MenuBarView::openRequestedNotebook() {
  AppState& state = services_.state;
  if (!*state.openNotebookRequested) return;
  services_.actions.openWindow(notebookWindow);
  state.openNotebookRequested.set(false);
}

void MenuBarView::activate(const MenuLine& line) {
  AppState& state = services_.state;
  switch (line.click) {
    case MenuLine::Click::none: return;
    case MenuLine::Click::performItem:
      if (line.item && performItemAction(*line.item, *state.shortcuts, services_.actions, services_.clock.now(),
                                         services_.timeZone))
        copiedMark_.mark(line.item->id);
      return;
    case MenuLine::Click::toggleSection: state.menuSectionStore().toggleCollapsed(line.sectionID); return;
    case MenuLine::Click::openNotebook: services_.actions.openWindow(notebookWindow); return;
  }
}

void MenuBarView::render() {
  AppState& state = services_.state;
  const Date now = services_.clock.now();
  const Theme theme{state.caretColours()};
  // Light or dark as the window is drawn (its palette follows the
  // appearance setting).
  const ColourScheme scheme = FloatingPanel::colourSchemeOf(window()->palette());
  auto colour = [&](Theme::Role role) { return themeColour(theme, role, scheme); };

  background_ = colour(Theme::Role::background);
  update();

  // ---- Top ----
  header_->setTheme(theme, scheme);
  header_->setEnabledState(*state.isActive);
  accessibilityRow_->setHidden(*state.hasAccessibility);
  accessibilityRow_->setHighlightColour(colour(Theme::Role::fill));
  drawSymbol(*accessibilityRow_->findChild<QLabel*>(QStringLiteral("lock.shield")), 14, colour(Theme::Role::error));
  setTextColour(*accessibilityRow_->findChild<QLabel*>(QStringLiteral("title")), colour(Theme::Role::primaryText));
  for (QWidget* separator : separators_) {
    static_cast<Separator*>(separator)->colour = colour(Theme::Role::separator);
    separator->update();
  }

  // ---- Footer ----
  const char* symbols[] = {"gearshape", "arrow.clockwise", "power"};
  int index = 0;
  for (MenuRow* button : {settings_, update_, quit_}) {
    button->setHighlightColour(colour(Theme::Role::fill));
    const QColor text = button->isEnabled() ? colour(Theme::Role::primaryText) : colour(Theme::Role::secondaryText);
    drawSymbol(*button->findChild<QLabel*>(QString::fromUtf8(symbols[index++])), 14, text);
    setTextColour(*button->findChild<QLabel*>(QStringLiteral("title")), text);
  }
  if (updateDot_) {
    static_cast<Dot*>(updateDot_)->colour = colour(Theme::Role::shell);
    updateDot_->setVisible(services_.updater && services_.updateStatus.isAvailable());
  }

  // ---- Sections ----
  MeetingsStore& meetingsStore = state.meetingsStore();
  MenuSectionStore& sectionStore = state.menuSectionStore();
  // Today's notes as the store holds them: the notes' provider keeps the
  // one copy the rows need.
  const NotebookStore& notebook = state.notebookStore();
  const auto today = notebook.entries().find(notebook.dateKeyFormatter().format(now));
  const std::vector<NotebookEntry> noNotes;
  const std::vector<NotebookEntry>& todayEntries = today == notebook.entries().end() ? noNotes : today->second;
  MeetingsSectionProvider meetings(meetingsStore.access(), meetingsStore.meetingList(), meetingsStore.notedKeys(), now,
                                   meetingsStore.calendar());
  const SectionProviderList providers =
      makeSectionProviders(*state.shortcuts, todayEntries, meetings, state.promptsStore().allPrompts());
  std::vector<RenderedSection> rendered = renderedSections(sectionStore.displayedSections(), providers);
  const std::vector<PickerGroup>& groups = *state.pickerGroups;
  const ShortcutDetailContext detail{.pickerGroups = groups,
                                     .secondaryClipboard = state.secondaryClipboard(),
                                     .now = now,
                                     .timeZone = services_.timeZone};
  const bool heldOpen =
      sectionStore.movesMeetingsFirst() && MenuSectionStore::hasCurrentMeeting(sectionStore.meetings(), sectionStore.now());
  std::vector<MenuLine> lines = menuLines({.sections = std::move(rendered),
                                           .meetingsHeldOpen = heldOpen,
                                           .shortcuts = *state.shortcuts,
                                           .todayEntries = todayEntries,
                                           .meetings = meetings,
                                           .copiedEntry = copiedMark_.entry(),
                                           .shortcutDetail = detail,
                                           .now = now,
                                           .calendar = Calendar::forLocale(services_.locale, services_.timeZone),
                                           .locale = services_.locale});

  std::vector<std::string> keyNames;
  keyNames.reserve(state.shortcuts->size());
  for (const Shortcut& shortcut : *state.shortcuts) keyNames.push_back(Shortcut::keyName(shortcut.keyCode));
  const QFontMetricsF keyMetrics(keyCapFont());
  const double keyWidth = keyColumnWidth(keyNames, [&](std::string_view name) {
    return keyMetrics.horizontalAdvance(QString::fromUtf8(name.data(), qsizetype(name.size())));
  });

  const int current = sections_->currentIndex().row();
  sections_->delegate().setStyle(
      {.theme = theme, .scheme = scheme, .keyColumnWidth = keyWidth, .lineWidth = width - 2 * margin});
  sections_->linesModel().setLines(std::move(lines));
  if (current >= 0 && current < sections_->linesModel().rowCount())
    sections_->setCurrentIndex(sections_->linesModel().index(current));

  // ---- Height ----
  const int top = header_->sizeHint().height() + (accessibilityRow_->isHidden() ? 0 : MenuRow::minimumHeight) +
                  separators_.front()->height() + 6;
  const int bottom = separators_.back()->height() + 4 + settings_->sizeHint().height() + 6;
  std::optional<double> cap =
      menuHeightCap(services_.availableHeight ? services_.availableHeight() : std::nullopt, top, bottom);
  sections_->setCap(cap ? std::optional<int>(static_cast<int>(*cap)) : std::nullopt);
  if (layout()) layout()->activate();
  if (QWidget* window = this->window(); window != this && window) window->adjustSize();
  adjustSize();
}

}  // namespace wf
