/*
 * Builds the whole section once, in the constructor, and then lets refresh() copy AppState into
 * the controls. A control writes its new value to the state from its own signal; changes in the
 * state or in the terminal scheme store come back through later_, which runs refresh() afterwards.
 * Colours taken from the palette are fixed into link texts and a pixmap there, so a palette change
 * asks for a refresh too. Links, guides and alerts go out through the services, which the tab only
 * refers to.
 */
#include "app/settings/ui/general_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "app/caret/ui/caret_colour_picker.h"
#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"
#include "app/core/app_state.h"
#include "app/picker/ui/floating_panel.h"
#include "app/settings/guide_unopened_alert.h"
#include "app/settings/ui/guides_row.h"
#include "app/settings/ui/segment_button.h"
#include "app/settings/ui/settings_style.h"
#include "app/settings/version_line.h"

// Stands outside namespace wf because Q_INIT_RESOURCE declares a function that must be found at
// global scope; used inside a namespace it would not link.
static void registerSettingsResources() { Q_INIT_RESOURCE(settings); }

namespace wf {

using namespace settings_style;

namespace {

// The application's icon, 48 points, clipped to a rounded square.
QLabel* aboutIcon() {
  // Has to come before the ":/settings" path is opened: resources linked from a static library may
  // not be registered until this is called.
  registerSettingsResources();
  constexpr int side = 48;
  // The icon is drawn at twice its size to stay sharp on dense screens: 48 points become 96
  // pixels, and the corner radius of 10 becomes 20.
  constexpr qreal ratio = 2;
  QImage image(int(side * ratio), int(side * ratio), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the image before the image
    // is turned into a pixmap.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(image.rect()), 10 * ratio, 10 * ratio);
    painter.setClipPath(clip);
    QSvgRenderer(QStringLiteral(":/settings/AboutIcon.svg")).render(&painter, QRectF(image.rect()));
  }
  // Set only after painting. With the ratio already in place the painter would scale its
  // coordinates by 2, and the 96-pixel rectangle would run past the image.
  image.setDevicePixelRatio(ratio);
  auto* label = new QLabel;
  label->setPixmap(QPixmap::fromImage(image));
  label->setFixedSize(side, side);
  return label;
}

// A link in the accent colour (the palette's link colour when drawn).
QLabel* linkLabel(const QString& title, const QString& address) {
  auto* label = new QLabel;
  // The label has no text yet. Title and address are kept unescaped as properties; refresh() finds
  // the label by "linkAddress" and writes the link with the current colour.
  label->setProperty("linkTitle", title);
  label->setProperty("linkAddress", address);
  label->setFont(systemFont(10));
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  return label;
}

}  // namespace

GeneralTab::GeneralTab(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), later_(*this, [this] { refresh(); }) {
  // The handlers below hold this reference to the AppState itself, so the state must outlive the
  // tab.
  AppState& state = services_.state;
  FormPage* form = FormPage::fill(*this);

  // ---- The switches ----
  FormGroup* main = form->addGroup();
  main->addRow(switchRow(QStringLiteral("Launch at Login"), {}, launchAtLogin_));
  // toggled also fires when code changes the box, so the value is compared first and the state is
  // set only when it differs. The other switches that use toggled follow the same pattern.
  QObject::connect(launchAtLogin_, &QCheckBox::toggled, this, [&state](bool on) {
    if (*state.launchAtLogin != on) state.launchAtLogin.set(on);
  });
  main->addRow(switchRow(QStringLiteral("Wrenfold Active"), {}, active_));
  // The menu's switch: the switch's own new value is not passed on.
  QObject::connect(active_, &QCheckBox::clicked, this, [this, &state] {
    // clicked is not sent by setChecked(), so refresh() cannot set this off. The box has already
    // flipped itself by now; the refresh puts it to what isActive holds after the call, which
    // turns it back if the state did not change.
    state.toggleActive();
    refresh();
  });
  main->addLabelledRow(QStringLiteral("Show or hide the menu"),
                       secondaryText(QStringLiteral("Double-tap ⇪"), bodyFont()));
  showWelcome_ = new QPushButton(QStringLiteral("Show welcome again"));
  main->addLabelledRow(QStringLiteral("Welcome"), showWelcome_);
  QObject::connect(showWelcome_, &QPushButton::clicked, this, [&state] { state.openWelcomeWindow(); });

  auto* segments = new QWidget;
  auto* segmentRow = new QHBoxLayout(segments);
  segmentRow->setContentsMargins(0, 0, 0, 0);
  segmentRow->setSpacing(0);
  appearance_ = new QButtonGroup(this);
  appearance_->setExclusive(true);
  for (AppAppearance option : allAppAppearances) {
    const auto place = option == allAppAppearances.front() ? SegmentButton::Place::first
                       : option == allAppAppearances.back() ? SegmentButton::Place::last
                                                             : SegmentButton::Place::middle;
    auto* segment = new SegmentButton(qText(rawValue(option)), place);
    segmentRow->addWidget(segment);
    // The enum's integer is the button's id: idClicked casts it back, and refresh() looks up the
    // segment by it. Each value the state can hold therefore needs a segment in this group.
    appearance_->addButton(segment, int(option));
  }
  main->addLabelledRow(QStringLiteral("Appearance"), segments);
  // idClicked also comes when the segment already chosen is clicked again; the comparison keeps
  // that from setting the state.
  QObject::connect(appearance_, &QButtonGroup::idClicked, this, [&state](int id) {
    const auto chosen = static_cast<AppAppearance>(id);
    if (*state.appearance != chosen) state.appearance.set(chosen);
  });

  // The picker reports a choice through these two callbacks, a preset colour or the terminal's,
  // and is told what to show by setState() in refresh().
  caretColour_ = new CaretColourPicker(
      [&state](CaretColour colour) {
        // Off the terminal first, so the preset is what Caret takes.
        if (*state.matchesTerminal) state.matchesTerminal.set(false);
        state.setCaretColour(colour);
      },
      [&state] {
        if (!*state.matchesTerminal) state.matchesTerminal.set(true);
      });
  main->addLabelledRow(QStringLiteral("Caret colour"), caretColour_);
  // Built even when Caret does not follow the terminal; refresh() shows or hides the rows with
  // matchesTerminal.
  schemeRows_ = new TerminalSchemeRows(state.terminalSchemes(), [&state] { state.chooseTerminalSchemeFile(); },
                                       services_.mayFollowTerminal);
  main->addRow(schemeRows_);
  main->addRow(switchRow(
      QStringLiteral("Show Caret's messages"),
      QStringLiteral("A short note by the tray icon after a save, a conversion or something that didn't work."),
      caretMessages_));
  QObject::connect(caretMessages_, &QCheckBox::toggled, this, [&state](bool on) {
    if (*state.showsCaretMessages != on) state.showsCaretMessages.set(on);
  });
  main->addRow(switchRow(QStringLiteral("Show next meeting in the tray"),
                         QStringLiteral("Shows how long until a meeting that starts within an hour, e.g. 14m."),
                         nextMeeting_));
  QObject::connect(nextMeeting_, &QCheckBox::toggled, this, [&state](bool on) {
    if (*state.showsNextMeetingInMenuBar != on) state.showsNextMeetingInMenuBar.set(on);
  });

  // ---- The permission ----
  FormGroup* access = form->addGroup(QStringLiteral("Accessibility"));
  auto* accessRow = new QWidget;
  auto* accessLayout = new QHBoxLayout(accessRow);
  accessLayout->setContentsMargins(0, 0, 0, 0);
  // Symbol, text and reason start empty, and refresh() fills them from hasAccessibility.
  accessibilitySymbol_ = new QLabel;
  accessibilitySymbol_->setObjectName(QStringLiteral("accessibilitySymbol"));
  accessibilitySymbol_->setFixedSize(16, 16);
  accessibilityText_ = new QLabel;
  grantAccess_ = new QPushButton(QStringLiteral("Grant Access…"));
  accessLayout->addWidget(accessibilitySymbol_);
  accessLayout->addWidget(accessibilityText_);
  accessLayout->addStretch(1);
  accessLayout->addWidget(grantAccess_);
  access->addRow(accessRow);
  accessibilityReason_ = secondaryText(QString(), captionFont());
  accessibilityReason_->setWordWrap(true);
  access->addRow(accessibilityReason_);
  // Only asks for the permission. The row changes when a later refresh() finds hasAccessibility
  // set.
  QObject::connect(grantAccess_, &QPushButton::clicked, this, [&state] { state.requestAccessibility(); });

  // ---- Guides ----
  form->addGroup()->addRow(new GuidesRow(services_.addresses.guidesPageAddress,
                                         [this](const std::string& address) { openGuides(address); }));

  // ---- About ----
  form->addGroup(QStringLiteral("About"))->addRow(makeAboutRows());

  // ---- Reset ----
  resetShortcuts_ = new QPushButton(QStringLiteral("Reset to Default Shortcuts"));
  auto* resetRow = new QWidget;
  auto* resetLayout = new QHBoxLayout(resetRow);
  resetLayout->setContentsMargins(0, 0, 0, 0);
  resetLayout->addWidget(resetShortcuts_);
  resetLayout->addStretch(1);
  form->addGroup()->addRow(resetRow);
  QObject::connect(resetShortcuts_, &QPushButton::clicked, this, [this] { resetToDefaultShortcuts(); });

  // The scheme store has a signal of its own, and the picker's terminal colour is read from it, so
  // both sources ask for a refresh. later_ is declared before subscriptions_ and so is destroyed
  // after them.
  subscriptions_.push_back(state.willChange.connect([this] { later_.request(); }));
  subscriptions_.push_back(state.terminalSchemes().willChange.connect([this] { later_.request(); }));
  // Last, because refresh() uses nearly all the controls made above, and the links from
  // makeAboutRows() have no text until it has run.
  refresh();
}

// Also sets version_ and acknowledgementsButton_, so it must run before their accessors are used.
// The widget is returned without a parent; the caller places it in the form.
QWidget* GeneralTab::makeAboutRows() {
  auto* about = new QWidget;
  auto* column = new QVBoxLayout(about);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* identity = new QHBoxLayout;
  identity->setSpacing(10);
  identity->addWidget(aboutIcon());
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  auto* name = new QLabel(QStringLiteral("Wrenfold"));
  name->setFont(systemFont(13, QFont::DemiBold));
  names->addWidget(name);
  auto* tagline = secondaryText(QStringLiteral("Caps Lock, upgraded"), calloutFont());
  tagline->setWordWrap(false);
  names->addWidget(tagline);
  identity->addLayout(names);
  // The stretch keeps the icon and names together at the start of the row and pushes the version
  // to its end.
  identity->addStretch(1);
  version_ = secondaryText(qText(versionLine(applicationVersion())), bodyFont());
  version_->setWordWrap(false);
  identity->addWidget(version_);
  column->addLayout(identity);

  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setForegroundRole(QPalette::Mid);
  column->addWidget(divider);

  // Used by both links below. linkActivated passes on the link's address, so web and mail links
  // take the same way out through the workspace.
  auto open = [this](const QString& address) { services_.workspace.openURL(address.toStdString()); };
  // The address is optional: without one the row is left out, and the same goes for the mail row.
  if (const auto& website = services_.addresses.aboutWebsiteAddress) {
    QLabel* link = linkLabel(qText(*website), qText(*website));
    QObject::connect(link, &QLabel::linkActivated, this, open);
    column->addWidget(link);
  }
  column->addWidget(secondaryText(
      QStringLiteral("We'd love your feedback: ideas, bugs, or wishes for future versions."), captionFont()));
  if (const auto& mail = services_.addresses.supportMailAddress) {
    auto* mailRow = new QHBoxLayout;
    mailRow->setSpacing(4);
    mailRow->addWidget(symbolLabel("envelope", 10, Tint::secondary));
    // The person sees the plain mail address, while the link carries "mailto:" so that the desktop
    // hands it to a mail program.
    QLabel* link = linkLabel(qText(*mail), QStringLiteral("mailto:") + qText(*mail));
    QObject::connect(link, &QLabel::linkActivated, this, open);
    mailRow->addWidget(link);
    mailRow->addStretch(1);
    column->addLayout(mailRow);
  }
  acknowledgementsButton_ = new QPushButton(QStringLiteral("Acknowledgements…"));
  acknowledgementsButton_->setFont(systemFont(10));
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(acknowledgementsButton_);
  buttonRow->addStretch(1);
  column->addLayout(buttonRow);
  QObject::connect(acknowledgementsButton_, &QPushButton::clicked, this, [this] { showAcknowledgements(); });
  return about;
}

void GeneralTab::refresh() {
  AppState& state = services_.state;
  // The link colour is written into the HTML by name, so it does not follow the palette by itself
  // and is set again on each refresh.
  const QString accent = palette().color(QPalette::Link).name();
  // Looks through all labels below the tab and takes those with the property. Title and address
  // are escaped for HTML, and one arg() call fills the three places in a single pass, so a "%20"
  // in an address is not taken for a place to fill.
  for (QLabel* link : findChildren<QLabel*>())
    if (link->property("linkAddress").isValid())
      link->setText(QStringLiteral("<a style=\"color: %1\" href=\"%2\">%3</a>")
                        .arg(accent, link->property("linkAddress").toString().toHtmlEscaped(),
                             link->property("linkTitle").toString().toHtmlEscaped()));
  // Without the blocker, copying the state into a box would send toggled as if the person had
  // switched it.
  auto setQuietly = [](QCheckBox* box, bool on) {
    QSignalBlocker quiet(box);
    box->setChecked(on);
  };
  setQuietly(launchAtLogin_, *state.launchAtLogin);
  setQuietly(active_, *state.isActive);
  setQuietly(caretMessages_, *state.showsCaretMessages);
  setQuietly(nextMeeting_, *state.showsNextMeetingInMenuBar);
  {
    // The group is exclusive, so checking this segment unchecks the one before it.
    QSignalBlocker quiet(appearance_);
    appearance_->button(int(*state.appearance))->setChecked(true);
  }

  TerminalSchemeStore& schemes = state.terminalSchemes();
  CaretColourPicker::State picker;
  picker.selection = state.caretColour();
  picker.matchesTerminal = *state.matchesTerminal;
  // Without a mapping, terminalShell keeps its default from the new State, so no colour is left
  // over from an earlier scheme.
  if (schemes.mapping->has_value()) picker.terminalShell = (*schemes.mapping)->tones.shell;
  picker.theme = Theme{state.caretColours()};
  picker.scheme = FloatingPanel::colourSchemeOf(*this);
  caretColour_->setState(picker);
  schemeRows_->setVisible(*state.matchesTerminal);

  // Decides the whole row: with access, a success symbol and no button; without it, a warning
  // symbol and the button to ask.
  const bool granted = *state.hasAccessibility;
  // Drawn again when the palette changes (changeEvent).
  accessibilitySymbol_->setPixmap(
      SystemSymbol::pixmap(granted ? "checkmark.circle.fill" : "exclamationmark.triangle.fill", 14,
                           tintColour(granted ? Tint::success : Tint::warning, accessibilitySymbol_->palette()),
                           accessibilitySymbol_->devicePixelRatioF()));
  accessibilityText_->setText(granted ? QStringLiteral("Accessibility access granted")
                                      : QStringLiteral("Accessibility access required"));
  grantAccess_->setVisible(!granted);
  // With access the reason is empty and the state is not asked for one. An empty reason hides the
  // label, with or without access, so no blank line stays behind.
  const std::string reason = granted ? std::string() : state.accessibilityReason();
  accessibilityReason_->setText(QString::fromStdString(reason));
  accessibilityReason_->setVisible(!reason.empty());
}

void GeneralTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The links and the accessibility symbol hold colours from the old palette until refresh() makes
  // them again.
  if (event->type() == QEvent::PaletteChange) later_.request();
}

void GeneralTab::showAcknowledgements() {
  // sheet_ is a QPointer and turns null when the sheet is deleted. A second press while it is open
  // brings it forward; a press after closing makes a new one.
  if (sheet_) {
    sheet_->raise();
    return;
  }
  sheet_ = new AcknowledgementsView(qText(services_.acknowledgements.sheetText(services_.modelCredits)), this);
  // Closing deletes the sheet, and that is what clears sheet_. Without it a closed sheet would
  // stay behind the pointer, and the button would only raise it.
  sheet_->setAttribute(Qt::WA_DeleteOnClose);
  sheet_->setWindowModality(Qt::WindowModal);
  sheet_->open();
}

void GeneralTab::openGuides(const std::string& address) {
  // The opener's own answer decides, not the desktop's list of
  // applications: it also finds browsers that list does not name. A failed
  // opener only complains on standard error, so the person is told where
  // the guide is, even after closing this window; no answer yet (the
  // browser it started still runs) is no failure.
  services_.workspace.openURLWithCompletion(address, [&alerts = services_.alerts, address](bool opened) {
    // The callback holds the Alerts object and its own copy of the address, not this tab, because
    // the answer may come after the tab is gone.
    if (!opened) alerts.runModal(GuideUnopenedAlert::message, GuideUnopenedAlert::informativeText(address));
  });
}

void GeneralTab::resetToDefaultShortcuts() {
  // The new list replaces the old one whole, but is built with the date and time patterns the
  // state holds now: a date pattern of "EEEE" is passed on as it is, and the reset leaves both
  // patterns alone.
  AppState& state = services_.state;
  // The list's write effect stores it under "shortcuts".
  state.shortcuts.set(Shortcut::defaultShortcuts(*state.dateFormat, *state.timeFormat, false));
}

}  // namespace wf
