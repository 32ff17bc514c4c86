/*
 * Builds the meetings form once and keeps it in step with the calendar store and the meeting
 * settings. Edits go from the fields straight into the settings; a change of store or settings
 * asks for a redraw, which ends in render. render then writes back only what differs or is blocked
 * from signalling, so a redraw does not count as an edit. The calendar part and the folder row are
 * torn down and rebuilt, while the other fields stay for the life of the tab. The state of the
 * folder is kept in folder_, read on showing and when its bookmark changes.
 */
#include "app/settings/ui/meetings_tab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/meetings/calendars_unavailable_text.h"
#include "app/meetings/meeting_template.h"
#include "app/menu/meetings_section_provider.h"
#include "app/picker/ui/qt_text.h"
#include "app/settings/meetings_section.h"
#include "app/settings/ui/elided_label.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using settings_style::qText;

namespace {

// Adds a titled box to the column and returns the layout inside it, which the caller fills; the
// box belongs to the parent.
QVBoxLayout* group(QVBoxLayout& column, const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* inner = new QVBoxLayout(box);
  inner->setSpacing(8);
  column.addWidget(box);
  return inner;
}

// Empties a layout down to nested ones. An item is a widget, a layout or a spacer, and widget() is
// null for the last two, where the delete does nothing.
void clearLayout(QLayout& layout) {
  while (QLayoutItem* item = layout.takeAt(0)) {
    delete item->widget();
    // Nested layouts are emptied before they are deleted, as deleting a layout leaves its widgets
    // alive under their parent. A row with a label and a button would otherwise stay on screen.
    if (item->layout()) clearLayout(*item->layout());
    delete item;
  }
}

}  // namespace

// The store and the settings are taken from the state by reference, so the state must outlive the
// tab.
MeetingsTab::MeetingsTab(AppState& state, Services services, QWidget* parent)
    : QWidget(parent),
      state_(state),
      services_(services),
      store_(state.meetingsStore()),
      settings_(state.meetingsSettings()) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setSpacing(16);

  QVBoxLayout* calendars = group(*column, QStringLiteral("Calendars"), form);
  // A widget with a layout of its own, so that renderAccess can empty it without touching the days
  // row below.
  accessPart_ = new QWidget(form);
  new QVBoxLayout(accessPart_);
  accessPart_->layout()->setContentsMargins(0, 0, 0, 0);
  calendars->addWidget(accessPart_);
  auto* daysRow = new QHBoxLayout;
  daysLabel_ = settings_style::plainText({}, settings_style::bodyFont(), form);
  days_ = new QSpinBox(form);
  days_->setRange(0, MeetingsSettings::maxDaysAhead);
  days_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  connect(days_, &QSpinBox::valueChanged, this, [this](int days) {
    // Only a real difference is written, so the settings are not told of a value they already
    // hold.
    if (days != *settings_.daysAhead) settings_.daysAhead.set(days);
  });
  daysRow->addWidget(daysLabel_, 1);
  daysRow->addWidget(days_);
  calendars->addLayout(daysRow);
  calendars->addWidget(settings_style::secondaryText(qText(MeetingsSection::subscriptionHint),
                                                     settings_style::captionFont(), form));

  QVBoxLayout* destination = group(*column, QStringLiteral("Destination"), form);
  auto* pickRow = new QHBoxLayout;
  pickRow->addWidget(
      settings_style::plainText(QStringLiteral("Clicking a meeting opens its note in"), settings_style::bodyFont(), form),
      1);
  destination_ = new QComboBox(form);
  for (MeetingDestination choice : allMeetingDestinations)
    destination_->addItem(qText(MeetingsSection::destinationTitle(choice)), static_cast<int>(choice));
  // activated comes only from the user's choice, not from setCurrentIndex, so render can select an
  // entry without a blocker.
  connect(destination_, &QComboBox::activated, this, [this](int index) {
    settings_.destination.set(static_cast<MeetingDestination>(destination_->itemData(index).toInt()));
  });
  pickRow->addWidget(destination_);
  destination->addLayout(pickRow);
  notionHint_ = settings_style::secondaryText(qText(MeetingsSection::notionHint), settings_style::captionFont(), form);
  destination->addWidget(notionHint_);
  folderPart_ = new QWidget(form);
  auto* folderColumn = new QVBoxLayout(folderPart_);
  folderColumn->setContentsMargins(0, 0, 0, 0);
  // Holds only what renderFolder rebuilds; the hint below it is outside and stays.
  folderRow_ = new QWidget(folderPart_);
  new QHBoxLayout(folderRow_);
  folderRow_->layout()->setContentsMargins(0, 0, 0, 0);
  folderColumn->addWidget(folderRow_);
  folderColumn->addWidget(
      settings_style::secondaryText(qText(MeetingsSection::folderHint), settings_style::captionFont(), folderPart_));
  destination->addWidget(folderPart_);

  QVBoxLayout* note = group(*column, QStringLiteral("Note"), form);
  auto* patternRow = new QHBoxLayout;
  patternRow->addWidget(settings_style::plainText(QStringLiteral("Title pattern"), settings_style::bodyFont(), form));
  titlePattern_ = new QLineEdit(form);
  titlePattern_->setFont(settings_style::monospacedFont(settings_style::bodyPoints));
  // textEdited is not emitted by setText, so render can fill this field, and the tags below,
  // without writing back.
  connect(titlePattern_, &QLineEdit::textEdited, this,
          [this](const QString& text) { settings_.titlePattern.set(text.toStdString()); });
  patternRow->addWidget(titlePattern_, 1);
  note->addLayout(patternRow);
  auto* tagsRow = new QHBoxLayout;
  tagsRow->addWidget(settings_style::plainText(QStringLiteral("Tags"), settings_style::bodyFont(), form));
  tags_ = new QLineEdit(form);
  tags_->setPlaceholderText(QStringLiteral("work, meeting"));
  connect(tags_, &QLineEdit::textEdited, this, [this](const QString& text) { settings_.tags.set(text.toStdString()); });
  tagsRow->addWidget(tags_, 1);
  note->addLayout(tagsRow);
  auto* templateColumn = new QVBoxLayout;
  templateColumn->setSpacing(4);
  templateColumn->addWidget(settings_style::plainText(QStringLiteral("Template"), settings_style::bodyFont(), form));
  template_ = new QPlainTextEdit(form);
  template_->setFont(settings_style::monospacedFont(settings_style::captionPoints));
  template_->setMinimumHeight(200);
  // QPlainTextEdit has no signal for user edits alone: textChanged also follows setPlainText.
  // Hence the comparison here and the blocker in render.
  connect(template_, &QPlainTextEdit::textChanged, this, [this] {
    const std::string text = template_->toPlainText().toStdString();
    if (text != *settings_.templateText) settings_.templateText.set(text);
  });
  templateColumn->addWidget(template_);
  note->addLayout(templateColumn);
  note->addWidget(
      settings_style::secondaryText(qText(MeetingsSection::variablesHelp), settings_style::captionFont(), form));
  auto* resetRow = new QHBoxLayout;
  reset_ = new QPushButton(QStringLiteral("Reset Template and Title Pattern"), form);
  connect(reset_, &QPushButton::clicked, this, [this] { resetTemplate(); });
  resetRow->addWidget(reset_);
  resetRow->addStretch(1);
  note->addLayout(resetRow);
  column->addStretch(1);
  scroll->setWidget(form);

  // The callbacks run before the change takes hold, so they only ask for a redraw and read no
  // values themselves.
  auto later = [this] { redraw_.request(); };
  changes_.push_back(store_.onWillChange(later));
  changes_.push_back(settings_.onWillChange(later));
  // The bookmark has its own subscription because a redraw draws folder_ as it was last read, and
  // only this and showEvent read it anew.
  changes_.push_back(settings_.folderBookmark.subscribe([this](const std::optional<FolderBookmark::Data>&) {
    // Only later changes count; the first look happens when shown.
    if (!std::exchange(bookmarkSeen_, true)) return;
    // Queued, because renderFolder deletes the folder button, and the change may come from a click
    // on that very button. Run at once, it would delete the sender in the middle of its signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
          folder_ = settings_.folderState();
          renderFolder();
        },
        Qt::QueuedConnection);
  }));
  // The first drawing, before the folder has been looked at; showEvent draws again with its state.
  render();
}

// Calendars, noted meetings and folder may have changed while the tab was hidden, so they are read
// anew on each showing. folder_ is set before render, which draws it without asking again.
void MeetingsTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  store_.refresh(services_.clock.now());
  state_.refreshNotedMeetings();
  folder_ = settings_.folderState();
  render();
}

// Writes to the settings only; the two fields follow through the redraw that the change asks for.
void MeetingsTab::resetTemplate() {
  settings_.templateText.set(std::string(defaultMeetingTemplate));
  settings_.titlePattern.set(std::string(defaultTitlePattern));
}

// Brings the whole form in line with the settings. It may run while the user types, so it must
// neither write to the settings nor disturb a field that is already right.
void MeetingsTab::render() {
  renderAccess();
  {
    // Without the blocker a stored number above maxDaysAhead would be cut to the maximum by the
    // spin box and then written back by valueChanged.
    QSignalBlocker block(days_);
    days_->setValue(*settings_.daysAhead);
  }
  daysLabel_->setText(qText(MeetingsSection::daysAheadLabel(*settings_.daysAhead)));
  // The entries carry the enum's value as data, so the selection does not depend on their order.
  destination_->setCurrentIndex(destination_->findData(static_cast<int>(*settings_.destination)));
  const bool notion = *settings_.destination == MeetingDestination::notion;
  notionHint_->setVisible(notion);
  // The folder part and the Notion hint exclude each other: exactly one of them fits the chosen
  // destination.
  folderPart_->setVisible(!notion);
  renderFolder();
  // Fields being typed in already hold what they wrote.
  if (titlePattern_->text() != qText(*settings_.titlePattern)) titlePattern_->setText(qText(*settings_.titlePattern));
  if (tags_->text() != qText(*settings_.tags)) tags_->setText(qText(*settings_.tags));
  // setPlainText puts the cursor at the start and drops the undo history, so it must not run when
  // the text is already the same, as it is after each keystroke.
  if (template_->toPlainText() != qText(*settings_.templateText)) {
    QSignalBlocker block(template_);
    template_->setPlainText(qText(*settings_.templateText));
  }
}

// Rebuilds the calendar part only when the access or the list of calendars differs from what was
// last drawn; otherwise it just updates the check marks.
void MeetingsTab::renderAccess() {
  auto drawn = std::make_pair(store_.access(), store_.calendars());
  if (drawnAccess_ && *drawnAccess_ == drawn) {
    // The toggles were made in the order of the calendars, and the list is unchanged, so index i
    // means the same calendar in both. With no toggles the loop does nothing.
    for (std::size_t i = 0; i < calendarToggles_.size(); ++i) {
      // Blocked, since toggled would write the exclusions back.
      QSignalBlocker block(calendarToggles_[i]);
      calendarToggles_[i]->setChecked(!settings_.excludedCalendarIDs->contains(store_.calendars()[i].id));
    }
    return;
  }
  // The copy is what the next call compares with.
  drawnAccess_ = drawn;
  QLayout& part = *accessPart_->layout();
  clearLayout(part);
  calendarToggles_.clear();
  // clearLayout has deleted the widgets these pointed to, and not each case below makes new ones:
  // there is no button once access is granted.
  accessButton_ = nullptr;
  accessText_ = nullptr;
  // Builds the text and button row shared by the two cases in which the user can do something
  // about the access.
  auto requestRow = [&](std::string_view text, const QString& button, std::function<void()> action) {
    auto* row = new QHBoxLayout;
    accessText_ = settings_style::plainText(qText(text), settings_style::bodyFont(), accessPart_);
    row->addWidget(accessText_, 1);
    accessButton_ = new QPushButton(button, accessPart_);
    connect(accessButton_, &QPushButton::clicked, this, std::move(action));
    row->addWidget(accessButton_);
    // The cast holds because the constructor gave accessPart_ a QVBoxLayout; QLayout itself has no
    // addLayout.
    static_cast<QVBoxLayout&>(part).addLayout(row);
  };
  switch (store_.access()) {
    case CalendarAccess::notDetermined:
      requestRow(MeetingsSection::accessNotDetermined, QStringLiteral("Allow Calendar Access…"),
                 [this] { store_.requestAccess(); });
      break;
    case CalendarAccess::denied:
      requestRow(MeetingsSection::accessDenied, QStringLiteral("Open Privacy Settings…"),
                 [this] { services_.workspace.openURL(MeetingsSectionProvider::calendarSettingsURL); });
      break;
    case CalendarAccess::unavailable:
      // No permission to ask for here: say where calendars come from instead.
      part.addWidget(settings_style::plainText(qText(CalendarsUnavailableText::title), settings_style::bodyFont(),
                                               accessPart_));
      accessText_ = settings_style::secondaryText(qText(CalendarsUnavailableText::help), settings_style::captionFont(),
                                                  accessPart_);
      accessText_->setWordWrap(true);
      part.addWidget(accessText_);
      break;
    case CalendarAccess::granted:
      // Access without any calendar gets a text of its own, as the loop below would leave the part
      // blank.
      if (store_.calendars().empty()) {
        accessText_ = settings_style::secondaryText(qText(MeetingsSection::noCalendars), settings_style::bodyFont(),
                                                    accessPart_);
        part.addWidget(accessText_);
      }
      for (const MeetingCalendar& calendar : store_.calendars()) {
        // An ampersand in a calendar's title would otherwise be taken as a shortcut mark by the
        // check box.
        auto* toggle = new QCheckBox(mnemonicSafe(calendar.title), accessPart_);
        // Set before the connection is made, so the first value is not written back. The settings
        // keep the excluded ids, so a calendar not seen before starts checked.
        toggle->setChecked(!settings_.excludedCalendarIDs->contains(calendar.id));
        // The id is captured by value, since the list the loop runs over can change while the
        // toggle lives.
        connect(toggle, &QCheckBox::toggled, this, [this, id = calendar.id](bool on) {
          // Changes a copy and sets it whole, so the settings see one change. With {a, b}
          // excluded, checking a stores {b}, and unchecking c then stores {b, c}.
          std::set<std::string> excluded = *settings_.excludedCalendarIDs;
          if (on)
            excluded.erase(id);
          else
            excluded.insert(id);
          settings_.excludedCalendarIDs.set(std::move(excluded));
        });
        calendarToggles_.push_back(toggle);
        part.addWidget(toggle);
        // Two calendars of one title are told apart by their account.
        if (!calendar.source.empty()) {
          auto* account = settings_style::secondaryText(qText(calendar.source), settings_style::captionFont(), accessPart_);
          account->setContentsMargins(24, 0, 0, 0);
          part.addWidget(account);
        }
      }
      break;
  }
}

// Draws folder_ in one of three forms: none chosen, reachable with its path, or chosen but no
// longer reachable. The texts shown are also gathered in folderTexts_, which is emptied along with
// the row.
void MeetingsTab::renderFolder() {
  QLayout& row = *folderRow_->layout();
  clearLayout(row);
  folderTexts_.clear();
  QString button = QStringLiteral("Choose…");
  if (!folder_) {
    folderTexts_ << QStringLiteral("Choose a folder");
    row.addWidget(settings_style::problemLabel(folderTexts_.back(), folderRow_));
  } else if (folder_->isReachable()) {
    folderTexts_ << qText(*folder_->path());
    // A long path is cut in the middle, so its beginning and the folder's own name stay readable.
    auto* path = new ElidedLabel(folderTexts_.back(), Qt::ElideMiddle, folderRow_);
    path->setForegroundRole(QPalette::PlaceholderText);
    static_cast<QHBoxLayout&>(row).addWidget(path, 1);
  } else {
    auto* stale = new QWidget(folderRow_);
    auto* column = new QVBoxLayout(stale);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    folderTexts_ << QStringLiteral("Wrenfold can no longer open this folder.");
    column->addWidget(settings_style::problemLabel(folderTexts_.back(), stale));
    // The path recorded in the bookmark is added if it can be read, so the user sees which folder
    // is meant; otherwise the message stands alone.
    if (*settings_.folderBookmark)
      if (auto recorded = FolderBookmark::recordedPath(**settings_.folderBookmark)) {
        folderTexts_ << qText(*recorded);
        auto* path = new ElidedLabel(folderTexts_.back(), Qt::ElideMiddle, stale);
        path->setFont(settings_style::captionFont());
        path->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(path);
      }
    static_cast<QHBoxLayout&>(row).addWidget(stale, 1);
    button = QStringLiteral("Choose Folder Again…");
  }
  // In the other two forms a widget with stretch 1 fills the row; here the stretch does it and
  // keeps the button at the end.
  if (!folder_) static_cast<QHBoxLayout&>(row).addStretch(1);
  // Made anew each time, since clearLayout deleted the last one. The choice goes to the state, and
  // the row changes only when the bookmark does.
  folderButton_ = new QPushButton(button, folderRow_);
  connect(folderButton_, &QPushButton::clicked, this, [this] { state_.chooseMeetingNotesFolder(); });
  row.addWidget(folderButton_);
}

}  // namespace wf
