/*
 * The constructor builds the page once, and refresh() then fills the same widgets again from the
 * controller, the model store and the shortcut list. Clicks go straight to the controller or the
 * store, and the page shows the outcome only after their change notices come back. Those notices
 * announce a change still to come, so they ask later_ for a refresh instead of reading the values
 * at once. Colours fixed by the palette take a second path: applyPalette() sets them at
 * construction and again from changeEvent().
 */
#include "app/settings/ui/dictation_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "app/caret/ui/theme_colours.h"
#include "app/core/app_state.h"
#include "app/dictation/dictation_controller.h"
#include "app/dictation/dictation_model_store.h"
#include "app/dictation/dictation_model_texts.h"
#include "app/settings/dictation_section.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using namespace settings_style;

namespace {

// The red of a button whose action destroys something; dimmed like any
// other text while the button is disabled.
void drawAsDestructive(QPushButton& button) {
  const QColor red = themeColour(fixedTheme(), Theme::Role::error, button);
  QPalette palette = button.palette();
  // The Disabled group is left out, so it keeps its own ButtonText and a disabled button does not
  // stay red.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::ButtonText, red);
  button.setPalette(palette);
}

// The Markdown as rich text in `font`, its links in `linkColour`: Qt's
// Markdown reader colours links from the application's palette, which does
// not follow the window's light or dark palette.
QString markdownWithLinkColour(const QString& markdown, const QFont& font, const QColor& linkColour) {
  QTextDocument document;
  // toHtml() writes the default font into the body's style, so the label shows the text in `font`
  // and not in the document's own default.
  document.setDefaultFont(font);
  document.setMarkdown(markdown);
  // The ranges are gathered before anything is coloured, because merging a format can split or
  // join the fragments being walked. The positions stay valid, since formatting adds and removes
  // no characters.
  std::vector<std::pair<int, int>> links;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      if (fragment.fragment().charFormat().isAnchor())
        links.emplace_back(fragment.fragment().position(), fragment.fragment().length());
  // Only the foreground is set, so the merge below keeps each link's address and underline.
  QTextCharFormat coloured;
  coloured.setForeground(linkColour);
  for (auto [position, length] : links) {
    QTextCursor cursor(&document);
    // The first call puts anchor and cursor at the link's start, the second moves the cursor alone
    // and so selects it: position 10 with length 4 selects characters 10 to 13.
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(coloured);
  }
  return document.toHtml();
}

}  // namespace

DictationTab::DictationTab(Services services, QWidget* parent)
    : QWidget(parent), services_(services), later_(*this, [this] { refresh(); }) {
  FormPage* form = FormPage::fill(*this);

  // ---- The switch ----
  form->addGroup()->addRow(switchRow(qText(DictationSection::switchTitle), {}, enabled_, &subtitle_));
  // The comparison keeps a toggle that already matches the controller from being written to it
  // again.
  QObject::connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
    if (services_.dictation.isEnabled() != on) services_.dictation.setEnabled(on);
  });

  // ---- The speech model ----
  FormGroup* model = form->addGroup(qText(DictationSection::modelHeader));
  auto* statusRow = new QWidget;
  auto* statusColumn = new QVBoxLayout(statusRow);
  statusColumn->setContentsMargins(0, 0, 0, 0);
  statusColumn->setSpacing(8);
  // This layout and `value` start without a parent; the addLayout() calls below hand them to the
  // layout around them, which then owns them.
  auto* statusLine = new QHBoxLayout;
  statusLine->setContentsMargins(0, 0, 0, 0);
  auto* statusTitle = new QLabel(qText(DictationSection::statusTitle));
  statusLine->addWidget(statusTitle, 0, Qt::AlignTop);
  auto* value = new QHBoxLayout;
  statusValue_ = value;
  value->setSpacing(6);
  // The stretch must stay item 0 of this layout: refresh() turns it on and off by that index.
  value->addStretch(1);
  spinner_ = new ActivitySpinner(services_.mainQueue);
  value->addWidget(spinner_, 0, Qt::AlignVCenter);
  status_ = secondaryText({}, bodyFont());
  status_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->addWidget(status_, 0, Qt::AlignVCenter);
  statusLine->addLayout(value, 1);
  statusTitle->setBuddy(status_);
  statusColumn->addLayout(statusLine);
  progress_ = new QProgressBar;
  progress_->setRange(0, progressSteps);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(6);
  // The bar shows no text, so this name is what tells a screen reader what the value measures.
  progress_->setAccessibleName(QStringLiteral("Download progress"));
  statusColumn->addWidget(progress_);
  model->addRow(statusRow);

  requirement_ = secondaryText(qText(dictationRequirementText()), captionFont());
  model->addRow(requirement_);

  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  download_ = new QPushButton(qText(DictationSection::downloadTitle()));
  delete_ = new QPushButton(qText(DictationSection::deleteTitle()));
  buttonRow->addWidget(download_);
  buttonRow->addWidget(delete_);
  buttonRow->addStretch(1);
  model->addRow(buttons);
  QObject::connect(download_, &QPushButton::clicked, this, [this] { services_.model.download(); });
  QObject::connect(delete_, &QPushButton::clicked, this, [this] { services_.model.deleteModel(); });

  languages_ = secondaryText(qText(DictationSection::languages), captionFont());
  model->addRow(languages_);

  // ---- The credits ----
  credits_ = secondaryText({}, captionFont());
  credits_->setTextFormat(Qt::RichText);
  credits_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // With this off the label emits linkActivated instead of opening the address itself, so links go
  // through the workspace.
  credits_->setOpenExternalLinks(false);
  QObject::connect(credits_, &QLabel::linkActivated, this,
                   [this](const QString& address) { services_.workspace.openURL(address.toStdString()); });
  form->addGroup()->addRow(credits_);

  // Needs credits_ and delete_ to exist, as it reads the font of the one and the palette of the
  // other.
  applyPalette();
  // The callbacks lead to refresh(), so they are connected once its widgets are made.
  // subscriptions_ is declared after later_ and is therefore destroyed before it.
  subscriptions_.push_back(services_.state.willChange.connect([this] { later_.request(); }));
  subscriptions_.push_back(services_.dictation.onWillChange([this] { later_.request(); }));
  subscriptions_.push_back(services_.model.onWillChange([this] { later_.request(); }));
  refresh();
}

// The factory keeps references, so all three arguments must outlive it. The controller and the
// store are asked for when the page is made, not when the section is registered.
SettingsSection DictationTab::section(AppState& state, Workspace& workspace, MainQueue& mainQueue) {
  return {SettingsTab::dictation, [&state, &workspace, &mainQueue] {
            return new DictationTab({.state = state,
                                     .dictation = state.dictation(),
                                     .model = state.dictationModel(),
                                     .workspace = workspace,
                                     .mainQueue = mainQueue});
          }};
}

void DictationTab::refresh() {
  {
    // Filling in the box is not a user's choice, so its toggled signal is held back until this
    // scope ends.
    QSignalBlocker quiet(enabled_);
    enabled_->setChecked(services_.dictation.isEnabled());
  }
  subtitle_->setText(qText(DictationSection::switchSubtitle(*services_.state.shortcuts)));

  // One value decides the text, the indicators and the buttons, so they cannot show different
  // statuses.
  const DictationSection::ModelRows rows = DictationSection::modelRows(services_.model.status());
  status_->setText(qText(rows.statusLine));
  // A failure's reason may be long: it wraps over the row's width rather
  // than widen the page. The other lines are short and stay on one line.
  status_->setWordWrap(rows.statusIsError);
  // Normally the empty stretch takes the spare width and pushes the line to the right edge. For an
  // error the label takes it instead, which gives the wrapped text the room left in the row.
  statusValue_->setStretch(0, rows.statusIsError ? 0 : 1);
  statusValue_->setStretchFactor(status_, rows.statusIsError ? 1 : 0);
  // The error colour is worked out anew on each refresh, from the current caret colours and
  // palette. The other branch only changes the role, so it needs no colour of its own.
  if (rows.statusIsError)
    setTextColour(*status_, themeColour(Theme{services_.state.caretColours()}, Theme::Role::error, *this));
  else
    status_->setForegroundRole(QPalette::PlaceholderText);
  // Hiding the spinner also stops it turning, so no separate stop is needed.
  spinner_->setVisible(rows.showsSpinner);
  progress_->setVisible(rows.progress.has_value());
  // Rounds to the nearest step, so a product just under a whole number loses none: 0.42 of 1000
  // steps gives 420.
  if (rows.progress) progress_->setValue(int(std::lround(*rows.progress * progressSteps)));
  download_->setEnabled(rows.downloadEnabled);
  delete_->setEnabled(rows.deleteEnabled);
}

void DictationTab::applyPalette() {
  // The link colour is written into the HTML itself, so a new palette reaches the links only by
  // making the text again.
  credits_->setText(
      markdownWithLinkColour(qText(modelCreditsMarkdown()), credits_->font(), palette().color(QPalette::Link)));
  drawAsDestructive(*delete_);
}

void DictationTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The palettes that applyPalette() and refresh() set belong to child widgets, whose change
  // events go to those children, so this does not call itself in a loop.
  if (event->type() != QEvent::PaletteChange) return;
  applyPalette();
  // The error line's colour follows the palette too.
  later_.request();
}

}  // namespace wf
